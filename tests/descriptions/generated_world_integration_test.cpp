// The generated full-size world described as the tooltips describe it, with spoilers on. Every decision
// and event condition for every nation that exists (with its evaluated marks; provincial ones for each
// owned province), and every effect the world stores, from whatever owns it (decisions, events, war
// goals, rebels, issue and reform options, the interface's script buttons), for every twelfth nation (provincial effects at its
// capital). The state's checksum stays as it was. Run in the sanitizer build too, where a read out of
// bounds or past a table fails it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/interface/gui_element_definition.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "network/save_stream.hpp"
#include "parsing/interface/font_ids.hpp"
#include "platform/file_system.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/refresh.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/shaping.hpp"
#include "worldgen/worldgen.hpp"

namespace descriptions_generated_world_integration_test {

namespace {

namespace fsys = std::filesystem;

class generated_world : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		home = new test_support::temp_home();
		tmp = new test_support::temp_dir();
		auto const world = tmp->path() / "world";
		std::string problem;
		ASSERT_TRUE(worldgen::generate(worldgen::options{7, 1.0}, world, problem)) << problem;
		// The program's faces beside the world, as the game folder has them.
		fsys::create_directory_symlink(ENGINE_TEST_ASSETS_DIR, world / "assets");
		previous = fsys::current_path();
		fsys::current_path(world);
		s = sys::make_state().release();
		ASSERT_TRUE(s->file_roots.add_root("."));
		parsers::error_handler err;
		sys::build_scenario(*s, err, {1836, 1, 1});
		ASSERT_FALSE(err.fatal) << err.errors();
		sys::fill_unsaved_data(*s);
		s->user_settings.use_classic_fonts = 0;
		auto& loc = s->container.locale;
		auto const l = s->container.create_locale();
		auto set = [&](auto& column, std::string_view v) {
			column.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(v.data()), v.size()));
		};
		set(loc.locale_name, "en-US");
		set(loc.body_font, "DejaVuSans.ttf");
		set(loc.header_font, "DejaVuSerif.ttf");
		set(loc.map_font, "DejaVuSans-Bold.ttf");
		text::load_locale_fonts(*s, l);
	}
	static void TearDownTestSuite() {
		delete s;
		s = nullptr;
		if(!previous.empty())
			fsys::current_path(previous);
		delete tmp;
		delete home;
	}
	void SetUp() override {
		ASSERT_NE(s, nullptr);
	}
	// The nations described for: every twelfth that exists.
	static bool sampled(dcon::nation_id n) {
		return n.index() % 12 == 0 && s->container.nation.capital[n];
	}
	static text::layout_parameters parameters() {
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 30000;
		p.font_id = text::name_to_font_id(*s, "arial_14");
		return p;
	}

	static inline test_support::temp_home* home = nullptr;
	static inline test_support::temp_dir* tmp = nullptr;
	static inline sys::state* s = nullptr;
	static inline fsys::path previous;
};

TEST_F(generated_world, every_decision_and_event_condition_is_described_and_the_game_is_unchanged) {
	auto const& c = s->container;
	ASSERT_GT(c.decision_size() + c.free_national_event_size() + c.free_provincial_event_size(), 0u);
	s->user_settings.spoilers = 1;
	auto const before = network::state_checksum(*s);
	text::layout l;
	size_t described = 0;
	size_t nations = 0;
	auto each = [&](dcon::trigger_key key, int32_t primary, int32_t this_slot) {
		if(!key)
			return;
		text::begin_text_frame(*s);
		text::multi_column_layout w(*s, l, parameters(), 20);
		ui::trigger_description(*s, w, key, primary, this_slot, -1);
		EXPECT_FALSE(l.chunks.empty()) << "condition " << key.value;
		++described;
	};
	for(auto n : c.nation_range()) {
		if(!c.nation.capital[n])
			continue;
		++nations;
		for(auto d : c.decision_range()) {
			each(c.decision.potential[d], n.index(), n.index());
			each(c.decision.allow[d], n.index(), n.index());
		}
		for(auto e : c.free_national_event_range())
			each(c.free_national_event.trigger[e], n.index(), n.index());
	}
	for(auto p : c.province_range()) {
		auto const owner = c.province_ownership.nation[p];
		if(!owner)
			continue;
		for(auto e : c.free_provincial_event_range())
			each(c.free_provincial_event.trigger[e], p.index(), owner.index());
	}
	std::printf("described %zu conditions for %zu nations\n", described, nations);
	EXPECT_GT(described, 0u);
	EXPECT_EQ(network::state_checksum(*s), before);
}

TEST_F(generated_world, every_effect_the_world_stores_is_described_and_the_game_is_unchanged) {
	auto const& c = s->container;
	s->user_settings.spoilers = 1;
	auto const before = network::state_checksum(*s);
	text::layout l;
	size_t lines = 0;
	uint32_t pair = 0;
	// How often each stored key was described, and how many descriptions came from each kind of owner.
	std::vector<uint32_t> times(s->effect_data_indices.size(), 0);
	std::map<std::string_view, size_t> by_owner;
	auto each = [&](std::string_view owner, dcon::effect_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
		if(!key)
			return;
		ASSERT_LT(size_t(key.value), times.size()) << owner;
		text::begin_text_frame(*s);
		text::multi_column_layout w(*s, l, parameters(), 20);
		++pair;
		ui::effect_description(*s, w, key, primary, this_slot, from_slot, pair * 7919u, pair * 104729u);
		lines += size_t(l.number_of_lines);
		++times[key.value];
		++by_owner[owner];
	};
	auto options = [&](std::string_view owner, auto const& list, int32_t primary, int32_t this_slot) {
		for(auto const& o : list)
			each(owner, o.effect, primary, this_slot, -1);
	};
	std::vector<dcon::nation_id> nations;
	for(auto n : c.nation_range())
		if(sampled(n))
			nations.push_back(n);
	ASSERT_GT(nations.size(), 1u);
	for(size_t i = 0; i < nations.size(); ++i) {
		auto const n = nations[i];
		// A second nation for the effects that name one: the next sampled nation.
		auto const other = nations[(i + 1) % nations.size()];
		auto const capital = c.nation.capital[n];
		int32_t const ni = n.index();
		int32_t const oi = other.index();
		int32_t const pi = capital.index();
		for(auto d : c.decision_range())
			each("decision", c.decision.effect[d], ni, ni, -1);
		for(auto e : c.national_event_range()) {
			each("national event", c.national_event.immediate_effect[e], ni, ni, -1);
			options("national event", c.national_event.options[e], ni, ni);
		}
		for(auto e : c.free_national_event_range()) {
			each("free national event", c.free_national_event.immediate_effect[e], ni, ni, -1);
			options("free national event", c.free_national_event.options[e], ni, ni);
		}
		for(auto e : c.provincial_event_range()) {
			each("provincial event", c.provincial_event.immediate_effect[e], pi, ni, -1);
			options("provincial event", c.provincial_event.options[e], pi, ni);
		}
		for(auto e : c.free_provincial_event_range()) {
			each("free provincial event", c.free_provincial_event.immediate_effect[e], pi, ni, -1);
			options("free provincial event", c.free_provincial_event.options[e], pi, ni);
		}
		// As the rules run them: the adder on its target; the loser accepting from the winner.
		for(auto cb : c.cb_type_range()) {
			each("war goal added", c.cb_type.on_add[cb], ni, ni, oi);
			each("war goal accepted", c.cb_type.on_po_accepted[cb], oi, ni, ni);
		}
		// No rebel faction exists on the first day: the from slot is empty, as in a tooltip without one.
		for(auto t : c.rebel_type_range()) {
			each("rebel siege won", c.rebel_type.siege_won_effect[t], pi, pi, -1);
			each("rebel demands enforced", c.rebel_type.demands_enforced_effect[t], ni, ni, -1);
		}
		for(auto o : c.issue_option_range())
			each("issue option", c.issue_option.on_execute_effect[o], ni, ni, -1);
		for(auto o : c.reform_option_range())
			each("reform option", c.reform_option.on_execute_effect[o], ni, ni, -1);
		// The interface's script buttons: a nation button's effect sees the nation in every slot, a
		// province button's the province as main and this, the nation pressing it as from.
		for(auto const& d : s->ui_definitions.gui) {
			if(ui::get_kind(d) != ui::element_kind::button)
				continue;
			auto const bits = ui::script_button_bits(d);
			if(bits == ui::button_is_nation_script)
				each("script button", dcon::effect_key(d.data.button.effect), ni, ni, ni);
			else if(bits == ui::button_is_province_script)
				each("script button", dcon::effect_key(d.data.button.effect), pi, pi, ni);
		}
	}
	size_t keys = 0;
	for(size_t k = 1; k < times.size(); ++k) {
		EXPECT_GT(times[k], 0u) << "stored effect " << k << " is owned by nothing described here";
		keys += times[k] > 0;
	}
	std::string summary = "described " + std::to_string(keys) + " of " + std::to_string(times.size() - 1) + " effect keys:";
	for(auto const& [owner, count] : by_owner)
		summary += " " + std::string(owner) + " " + std::to_string(count) + ";";
	std::printf("%s\n", summary.c_str());
	EXPECT_GT(keys, 0u);
	EXPECT_GT(lines, keys / 2);
	EXPECT_EQ(network::state_checksum(*s), before);
}

} // namespace

} // namespace descriptions_generated_world_integration_test
