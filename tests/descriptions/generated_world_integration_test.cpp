// Every condition and effect of the generated full-size world's decisions and events described, as
// the tooltips describe them, for every twelfth nation (about twenty, of every size; conditions with
// their evaluated marks and spoilers): the provincial conditions for each of their provinces, the
// provincial effects at their capitals. The state's checksum stays as it was. Run in the sanitizer build too, where a read out of
// bounds or past a table fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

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
#include "tools/worldgen/worldgen.hpp"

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
		if(!sampled(n))
			continue;
		for(auto d : c.decision_range()) {
			each(c.decision.potential[d], n.index(), n.index());
			each(c.decision.allow[d], n.index(), n.index());
		}
		for(auto e : c.free_national_event_range())
			each(c.free_national_event.trigger[e], n.index(), n.index());
	}
	for(auto p : c.province_range()) {
		auto const owner = c.province_ownership.nation[p];
		if(!owner || !sampled(owner))
			continue;
		for(auto e : c.free_provincial_event_range())
			each(c.free_provincial_event.trigger[e], p.index(), owner.index());
	}
	EXPECT_GT(described, 0u);
	EXPECT_EQ(network::state_checksum(*s), before);
}

TEST_F(generated_world, every_decision_and_event_effect_is_described_and_the_game_is_unchanged) {
	auto const& c = s->container;
	s->user_settings.spoilers = 1;
	auto const before = network::state_checksum(*s);
	text::layout l;
	size_t described = 0;
	size_t lines = 0;
	uint32_t pair = 0;
	auto each = [&](dcon::effect_key key, int32_t primary, int32_t this_slot) {
		if(!key)
			return;
		text::begin_text_frame(*s);
		text::multi_column_layout w(*s, l, parameters(), 20);
		++pair;
		ui::effect_description(*s, w, key, primary, this_slot, -1, pair * 7919u, pair * 104729u);
		lines += size_t(l.number_of_lines);
		++described;
	};
	auto options = [&](auto const& list, int32_t primary, int32_t this_slot) {
		for(auto const& o : list)
			each(o.effect, primary, this_slot);
	};
	for(auto n : c.nation_range()) {
		if(!sampled(n))
			continue;
		auto const capital = c.nation.capital[n];
		int32_t const ni = n.index();
		for(auto d : c.decision_range())
			each(c.decision.effect[d], ni, ni);
		for(auto e : c.national_event_range()) {
			each(c.national_event.immediate_effect[e], ni, ni);
			options(c.national_event.options[e], ni, ni);
		}
		for(auto e : c.free_national_event_range()) {
			each(c.free_national_event.immediate_effect[e], ni, ni);
			options(c.free_national_event.options[e], ni, ni);
		}
		for(auto e : c.provincial_event_range()) {
			each(c.provincial_event.immediate_effect[e], capital.index(), ni);
			options(c.provincial_event.options[e], capital.index(), ni);
		}
		for(auto e : c.free_provincial_event_range()) {
			each(c.free_provincial_event.immediate_effect[e], capital.index(), ni);
			options(c.free_provincial_event.options[e], capital.index(), ni);
		}
	}
	EXPECT_GT(described, 0u);
	EXPECT_GT(lines, described / 2);
	EXPECT_EQ(network::state_checksum(*s), before);
}

} // namespace

} // namespace descriptions_generated_world_integration_test
