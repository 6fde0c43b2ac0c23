// Condition descriptions of the compiled fixture world, with the program's texts loaded: a decision's
// allow and potential, a named stored condition, the script button's tooltip; describing leaves the
// state's checksum as it was.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/settings/user_settings.hpp"
#include "descriptions/conditions/frame.hpp"
#include "descriptions/descriptions.hpp"
#include "core/interface/interface_records.hpp"
#include "gui/framework/container.hpp"
#include "gui/elements/script_buttons.hpp"
#include "network/save_stream.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "tests/support/recording_layout.hpp"
#include "tests/support/window_world.hpp"
#include "text/names.hpp"

namespace descriptions_fixture_world_test {

namespace {

using lines = std::vector<std::string>;

class fixture : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		world = new test_support::window_world();
	}
	static void TearDownTestSuite() {
		delete world;
		world = nullptr;
	}
	void SetUp() override {
		ASSERT_TRUE(*world);
		world->s().user_settings.spoilers = 0;
	}
	sys::state& s() {
		return world->s();
	}
	text::layout_parameters params() {
		text::layout_parameters p;
		p.right = 4000;
		p.bottom = 30000;
		p.font_id = text::name_to_font_id(s(), "garamond_14");
		return p;
	}
	lines describe(dcon::trigger_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
		text::layout l;
		test_support::recording_layout w(s(), l, params());
		ui::trigger_description(s(), w, key, primary, this_slot, from_slot);
		return w.lines();
	}
	dcon::decision_id decision(std::string_view name) {
		for(auto d : s().container.decision_range())
			if(s().to_string_view(s().container.decision.name[d]) == name)
				return d;
		return dcon::decision_id{};
	}
	// A key's text: the program's English when its tables are found, else the key's name.
	std::string t(std::string_view key) {
		return text::key_name_to_plain_string(s(), key);
	}
	static inline test_support::window_world* world = nullptr;
};

TEST_F(fixture, the_decisions_conditions_in_english) {
	auto const academy = decision("found_academy_title");
	ASSERT_TRUE(academy);
	auto const arn = dcon::nation_id(uint16_t(1));
	auto const bel = dcon::nation_id(uint16_t(2));
	auto& prestige = s().container.nation.prestige;
	float const kept = prestige[arn];
	prestige[arn] = 4.0f;
	auto const allow = s().container.decision.allow[academy];
	EXPECT_EQ(describe(allow, arn.index(), arn.index(), -1), lines{"0|[unmet] " + t("prestige") + " " + t("cmp_ge") + " 5.0"});
	prestige[arn] = 5.0f;
	EXPECT_EQ(describe(allow, arn.index(), arn.index(), -1), lines{"0|[met] " + t("prestige") + " " + t("cmp_ge") + " 5.0"});
	prestige[arn] = kept;
	// The potential is a flag test: nothing without spoilers; with them, met where the flag is not set.
	auto const potential = s().container.decision.potential[academy];
	EXPECT_TRUE(describe(potential, bel.index(), bel.index(), -1).empty());
	s().user_settings.spoilers = 1;
	auto const flag_line = describe(potential, bel.index(), bel.index(), -1);
	ASSERT_EQ(flag_line.size(), 1u);
	bool const set = trigger::evaluate(s(), potential, bel.index(), bel.index(), -1);
	EXPECT_EQ(flag_line[0], std::string("0|") + (set ? "[met]" : "[unmet]") + " academy_founded " + t("cmp_ne") + " " + t("att_set"));
}

TEST_F(fixture, a_named_stored_condition_and_its_lines_below) {
	dcon::stored_trigger_id crown;
	for(auto t : s().container.stored_trigger_range())
		if(s().to_string_view(s().container.stored_trigger.name[t]) == "is_crown_nation")
			crown = t;
	ASSERT_TRUE(crown);
	std::vector<uint16_t> const node{uint16_t(trigger::codes::test | trigger::association_eq), crown.value};
	text::layout l;
	test_support::recording_layout w(s(), l, params());
	ui::describe_condition_node(node.data(), s(), w, -1, -1, -1, 0, false);
	auto const got = w.lines();
	ASSERT_EQ(got.size(), 4u);
	// The key's text ends in its own separator (none without the program's tables).
	EXPECT_EQ(got[0], "0|\xE2\x80\xA2 " + t("meets_the_conditions_of") + (t("meets_the_conditions_of").ends_with(' ') ? "" : " ") +
		"is_crown_nation");
	EXPECT_EQ(got[1], "15|\xE2\x80\xA2 " + t("any_of_the_following"));
	for(int i : {2, 3})
		EXPECT_TRUE(got[i].starts_with("30|\xE2\x80\xA2 " + t("government") + " " + t("cmp_eq") + " ")) << got[i];
}

TEST_F(fixture, the_script_buttons_tooltip_and_an_unchanged_state) {
	auto const before = network::state_checksum(s());
	auto window = ui::make_element_by_name<ui::window>(s(), "mini_window");
	ASSERT_NE(window, nullptr);
	ui::element* button = nullptr;
	for(int32_t i = 0; auto* c = window->child_at(i); ++i)
		if(dynamic_cast<ui::nation_script_button*>(c))
			button = c;
	ASSERT_NE(button, nullptr);
	// The tooltip: the heading's box, then the description's lines with their marks.
	text::layout l;
	text::multi_column_layout tooltip(s(), l, params(), 10);
	button->fill_tooltip(s(), 0, 0, tooltip);
	int32_t icons = 0;
	for(auto const& c : l.chunks)
		icons += c.source.tag() == text::substitution_tag::check_icon ? 1 : 0;
	EXPECT_EQ(icons, 1);
	// war = no reads "is not at war", met while the player is at peace.
	auto const& d = *ui::definition_of(s(), static_cast<ui::nation_script_button*>(button)->definition);
	auto const allow = dcon::trigger_key(d.data.button.allow);
	bool const at_peace = !s().container.nation.is_at_war.get(s().local_player_nation);
	EXPECT_EQ(describe(allow, s().local_player_nation.index(), s().local_player_nation.index(), -1),
		lines{std::string("0|") + (at_peace ? "[met]" : "[unmet]") + " " + t("cmp_ne") + " " + t("at_war")});
	EXPECT_EQ(network::state_checksum(s()), before);
}

// Every decision's and polled event's condition, for every nation (or every province), with marks and
// spoilers: each writes lines, and the game is as it was.
TEST_F(fixture, every_decision_and_event_condition_leaves_the_game_unchanged) {
	s().user_settings.spoilers = 1;
	auto const before = network::state_checksum(s());
	auto& c = s().container;
	size_t lines_written = 0;
	text::layout l;
	test_support::recording_layout w(s(), l, params());
	auto each = [&](dcon::trigger_key key, int32_t primary, int32_t this_slot) {
		w.clear();
		ui::trigger_description(s(), w, key, primary, this_slot, -1);
		lines_written += w.boxes.size();
		if(key) {
			EXPECT_FALSE(w.boxes.empty()) << key.value;
		}
	};
	for(auto d : c.decision_range())
		for(auto n : c.nation_range()) {
			each(c.decision.potential[d], n.index(), n.index());
			each(c.decision.allow[d], n.index(), n.index());
		}
	for(auto e : c.free_national_event_range())
		for(auto n : c.nation_range())
			each(c.free_national_event.trigger[e], n.index(), n.index());
	for(auto e : c.free_provincial_event_range())
		for(auto p : c.province_range())
			each(c.free_provincial_event.trigger[e], p.index(), c.province_ownership.nation[p].index());
	EXPECT_GT(lines_written, 0u);
	EXPECT_EQ(network::state_checksum(s()), before);
}

} // namespace

} // namespace descriptions_fixture_world_test
