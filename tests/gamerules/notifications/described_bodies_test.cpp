// The bodies that end with a description written above the rules: an event's name and description
// with its substitutions, and what a technology, an invention, a decision or a rebel victory's demands
// do. Written as the interface writes them on the fixture world with the program's English texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "text/layout.hpp"
#include "tests/support/notification_bodies.hpp"
#include "tests/support/recording_layout.hpp"

namespace described_bodies_test {

namespace {

using notification::message_type;
using test_support::body_of;
using test_support::localise;
using test_support::nation_tagged;
using test_support::written;

template<typename id_type, typename names_type>
id_type row_named(sys::state const& s, names_type const& names, size_t size, char const* key) {
	auto const k = s.find_key(key);
	for(size_t i = 0; i < size; ++i)
		if(names[id_type::from_index(int32_t(i))] == k)
			return id_type::from_index(int32_t(i));
	return {};
}

struct played_world {
	std::unique_ptr<sys::state> s = test_support::notification_world();
	dcon::nation_id arn, bel;

	played_world() {
		if(!s)
			return;
		arn = nation_tagged(*s, "ARN");
		bel = nation_tagged(*s, "BEL");
		s->local_player_nation = arn;
		s->container.nation.is_player_controlled.set(arn, true);
		(void)test_support::drain_notifications(*s);
	}
};

TEST(described_bodies, an_event_message_writes_its_name_then_an_empty_line_and_its_description_as_fired) {
	played_world w;
	ASSERT_TRUE(w.s && w.arn && w.bel);
	auto& s = *w.s;
	auto& c = s.container;
	auto const fair = row_named<dcon::national_event_id>(s, c.national_event.name, c.national_event_size(), "EVT_1001_NAME");
	auto const harvest =
		row_named<dcon::provincial_event_id>(s, c.provincial_event.name, c.provincial_event_size(), "EVT_2001_NAME");
	auto const arnholt = c.nation.capital[w.arn];
	ASSERT_TRUE(fair && harvest && arnholt);
	localise(s, "EVT_1001_NAME", "A Fair in $country$");
	localise(s, "EVT_1001_DESC", "The granaries of $countryname$ are full in $year$.");
	localise(s, "EVT_2001_NAME", "Harvest in $provincename$");
	localise(s, "EVT_2001_DESC", "$provincename$ stores its grain.");
	localise(s, "PROV1", "Arnholt");

	// The player's own national event, and a major one fired for a computer's nation.
	event::trigger_national_event(s, fair, w.arn, 7, 9, w.arn.index(), event::slot_type::nation, 0, event::slot_type::none);
	c.national_event.is_major.set(fair, true);
	event::trigger_national_event(s, fair, w.bel, 7, 9, w.bel.index(), event::slot_type::nation, 0, event::slot_type::none);
	event::trigger_provincial_event(s, harvest, arnholt, 3, 4, 0, event::slot_type::none);
	auto const posted = test_support::drain_notifications(s);
	ASSERT_EQ(posted.size(), 3u);

	// Shown a year and more later, the texts still tell of the day the events fired.
	s.current_date += 400;
	EXPECT_EQ(body_of(s, posted, message_type::national_event, w.arn),
		"A Fair in Arnland\nThe granaries of Arnland are full in 1836.\n");
	EXPECT_EQ(body_of(s, posted, message_type::major_event, w.bel),
		"A Fair in Belmark\nThe granaries of Belmark are full in 1836.\n");
	EXPECT_EQ(body_of(s, posted, message_type::province_event, w.arn), "Harvest in Arnholt\nArnholt stores its grain.\n");

	// The description's box opens with an empty line: its text starts one line advance below the top.
	text::layout l;
	text::layout_parameters p;
	p.right = 2000;
	p.bottom = 2000;
	p.font_id = text::name_to_font_id(s, "ToolTip_Font");
	test_support::recording_layout writer(s, l, p);
	posted[0].body(s, writer);
	ASSERT_EQ(writer.boxes.size(), 2u);
	ASSERT_FALSE(writer.boxes[0].chunks.empty());
	ASSERT_FALSE(writer.boxes[1].chunks.empty());
	EXPECT_EQ(writer.boxes[1].chunks[0].y - writer.boxes[0].chunks[0].y, text::layout_line_advance(s, p));
}

TEST(described_bodies, research_and_inventions_go_on_with_what_they_do) {
	played_world w;
	ASSERT_TRUE(w.s && w.arn);
	auto& s = *w.s;
	auto& c = s.container;
	auto const signals = row_named<dcon::technology_id>(s, c.technology.name, c.technology_size(), "field_signals");
	auto const flags = row_named<dcon::invention_id>(s, c.invention.name, c.invention_size(), "signal_flags");
	ASSERT_TRUE(signals && flags);
	ASSERT_FALSE(c.nation.active_technologies.get(w.arn, signals));
	c.nation.current_research[w.arn] = signals;
	c.nation.research_points[w.arn] = 1.0e9f;
	culture::update_research(s, 1836);

	// Field signals makes signal flags possible; a sure chance of 100 discovers it this month.
	sys::value_modifier_description sure;
	sure.factor = 1.0f;
	sure.base = 100.0f;
	sure.first_segment_offset = uint16_t(s.value_modifier_segments.size());
	s.value_modifiers.push_back(sure);
	c.invention.chance[flags] = dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	for(auto n : c.nation_range())
		c.nation.active_inventions.set(n, flags, n != w.arn);
	culture::discover_inventions(s);
	ASSERT_TRUE(c.nation.active_inventions.get(w.arn, flags));
	auto const posted = test_support::drain_notifications(s);

	// Field signals: supply range +0.1, and the invention it makes possible. Signal flags (no text of
	// its own, so its key is shown as words): prestige 1, forts one level higher, the crime banditry.
	std::string const flags_text = "Prestige:+100.0%\nFortmax level:+1\nEnables the crime:Banditry\n";
	EXPECT_EQ(body_of(s, posted, message_type::tech, w.arn),
		"Our scholars have finished researching Field Signals.\nSupply range:+10.0%\nChance of invention:\nsignal flags\n" +
			flags_text);
	EXPECT_EQ(body_of(s, posted, message_type::invention, w.arn), "We have invented signal flags.\n" + flags_text);
}

// Found the academy: prestige +2, the event 1101 in five days and an event of its own at once (the
// flag it sets has no line). Shown with the nation that took it.
constexpr char const* academy_effects = "Prestige+2\nThe event The Academy Opens happens\nThe event The Academy Is Open happens\n";

dcon::decision_id academy_of(sys::state const& s) {
	return row_named<dcon::decision_id>(s, s.container.decision.name, s.container.decision_size(), "found_academy_title");
}

// The arguments the last description of an effect was written with, passed on to the program's own.
struct described_effect {
	dcon::effect_key key;
	int32_t primary = -2, this_slot = -2, from_slot = -2;
	uint32_t first = 0, second = 0;
};
described_effect last_described;
decltype(notification::describers::effect) program_effect_describer = nullptr;
void record_effect_description(sys::state& s, text::layout_base& l, dcon::effect_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot, uint32_t first, uint32_t second) {
	last_described = {key, primary, this_slot, from_slot, first, second};
	program_effect_describer(s, l, key, primary, this_slot, from_slot, first, second);
}

// The body describes the effect from the slots and random values it ran with: the nation in both
// slots, the date, and (nation index x 16) xor (decision index).
TEST(described_bodies, a_decision_the_computer_takes_goes_on_with_its_effect) {
	played_world w;
	ASSERT_TRUE(w.s && w.bel);
	auto& s = *w.s;
	auto& c = s.container;
	auto const academy = academy_of(s);
	ASSERT_TRUE(academy);
	for(auto m : c.nation_range())
		c.nation.prestige[m] = 0.0f;
	c.nation.prestige[w.bel] = 10.0f;
	ai::take_ai_decisions(s);
	auto const posted = test_support::drain_notifications(s);
	program_effect_describer = s.message_describers.effect;
	ASSERT_NE(program_effect_describer, nullptr);
	s.message_describers.effect = &record_effect_description;
	EXPECT_EQ(body_of(s, posted, message_type::decision, w.bel),
		std::string("Belmark took the decision: Found the Academy.\nEffects:\n") + academy_effects);
	s.message_describers.effect = program_effect_describer;
	EXPECT_EQ(last_described.key, c.decision.effect[academy]);
	EXPECT_EQ(last_described.primary, w.bel.index());
	EXPECT_EQ(last_described.this_slot, w.bel.index());
	EXPECT_EQ(last_described.from_slot, -1);
	EXPECT_EQ(last_described.first, s.current_date.to_raw_value());
	EXPECT_EQ(last_described.second, (uint32_t(w.bel.index()) * 16u) ^ uint32_t(academy.index()));
}

TEST(described_bodies, a_rebel_victory_with_demands_goes_on_with_them) {
	played_world w;
	ASSERT_TRUE(w.s && w.arn);
	auto& s = *w.s;
	auto& c = s.container;
	ASSERT_GT(c.rebel_type_size(), 0u);
	auto const academy = academy_of(s);
	ASSERT_TRUE(academy);
	auto const t = dcon::rebel_type_id::from_index(0);
	auto const demands = c.decision.effect[academy];
	c.rebel_type.title[t] = localise(s, "test_rebels_title", "Test Rebels");
	c.rebel_type.ideology[t] = dcon::ideology_id{};
	c.rebel_type.break_alliance_on_win.set(t, false);
	c.rebel_type.demands_enforced_effect[t] = demands;
	rebel::rebel_victory const v{ t, -2.0f, {}, w.arn, 11, 12 };
	auto const body = written(s, [v](sys::state& st, text::layout_base& l) { rebel::rebels_win_message_text(st, l, v); });
	EXPECT_EQ(body, std::string("The Test Rebels have forced their demands on us.\nPrestige: -2.0\nThey demand:\n") + academy_effects);
}

} // namespace

} // namespace described_bodies_test
