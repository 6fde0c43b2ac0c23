// Saved event records are fired or resolved later with their ids and slots unchecked: a record naming
// an event, nation, province or slot object that does not exist makes the save unreadable.
#include "tests/gamerules/events/events_fixture.hpp"

#include "serialization/record_validation.hpp"

namespace events_saved_records_test {

namespace {

using namespace events_test;

using saved_event_records = events_world;

TEST_F(saved_event_records, records_out_of_range_are_refused) {
	auto& c = ws->container;
	ws->culture_definitions.tech_folders.resize(1); // the world's technologies sit in folder 0
	(void)c.create_free_national_event();
	(void)c.create_free_provincial_event();
	int32_t const nations = int32_t(c.nation_size());
	int32_t const provinces = int32_t(c.province_size());
	// The sound records sit on the edge of what is allowed, such as the last nation as primary
	// slot, so a check that is too strict by one fails the first case.
	auto const sound_national = event::pending_national_event{1, 2, nations - 1, -1, sys::date(3), national_marker,
		nation(0), slot_type::nation, slot_type::none, 0};
	// The from slot is pop 0, so the world needs at least one pop for this record to count as
	// sound.
	auto const sound_provincial =
		event::pending_provincial_event{1, 2, 0, sys::date(3), provincial_marker, province(provinces - 1), slot_type::pop, {}};

	struct record_case {
		char const* what;
		// The damage is a function and not a ready-made record because the bad values depend on
		// the world's sizes, which it reads from the state it is given.
		void (*damage)(sys::state&, event::pending_national_event&, event::pending_provincial_event&);
		bool refused;
	};
	record_case const cases[] = {
		{"records within their ranges", [](sys::state&, auto&, auto&) {}, false},
		{"a slot of type none holds anything", [](sys::state&, auto& n, auto&) { n.from_slot = 123456; }, false},
		{"a slot type past pop", [](sys::state&, auto& n, auto&) { n.pt = slot_type(5); }, true},
		{"a nation slot past the nations", [](sys::state& s, auto& n, auto&) {
			// Slots hold plain indices counted from 0, so the size itself is the first value out
			// of range: with six nations, 0 to 5 are valid and 6 is not.
			n.primary_slot = int32_t(s.container.nation_size());
		}, true},
		{"a negative nation slot", [](sys::state&, auto& n, auto&) { n.primary_slot = -1; }, true},
		{"a state slot past the states", [](sys::state& s, auto& n, auto&) {
			n.ft = slot_type::state;
			n.from_slot = int32_t(s.container.state_instance_size());
		}, true},
		{"a pop slot past the pops", [](sys::state& s, auto&, auto& p) { p.from_slot = int32_t(s.container.pop_size()); }, true},
		{"an event past the events", [](sys::state& s, auto& n, auto&) {
			// Ids hold the index plus one, with 0 for none. The first id past the end is therefore
			// size + 1, where a slot would use the size.
			n.e = dcon::national_event_id(uint16_t(s.container.national_event_size() + 1));
		}, true},
		{"no event", [](sys::state&, auto&, auto& p) { p.e = dcon::provincial_event_id{}; }, true},
		{"a nation past the nations", [](sys::state& s, auto& n, auto&) {
			n.n = dcon::nation_id(uint16_t(s.container.nation_size() + 1));
		}, true},
		{"a province past the provinces", [](sys::state& s, auto&, auto& p) {
			p.p = dcon::province_id(uint16_t(s.container.province_size() + 1));
		}, true},
	};
	for(auto const& k : cases) {
		// Each list in turn carries the damaged record: pending and scheduled lists are both checked.
		for(bool scheduled : {false, true}) {
			SCOPED_TRACE(std::string(k.what) + (scheduled ? ", scheduled" : ", pending"));
			auto national = sound_national;
			auto provincial = sound_provincial;
			k.damage(*ws, national, provincial);
			// All four lists get two sound records before the second entry of one pair is
			// replaced. The damage is thus the only possible reason for a refusal, and a check
			// that looks at just the first record would miss it.
			ws->pending_national_events.assign(2, sound_national);
			ws->scheduled_national_events.assign(2, sound_national);
			ws->pending_provincial_events.assign(2, sound_provincial);
			ws->scheduled_provincial_events.assign(2, sound_provincial);
			(scheduled ? ws->scheduled_national_events : ws->pending_national_events)[1] = national;
			(scheduled ? ws->scheduled_provincial_events : ws->pending_provincial_events)[1] = provincial;
			auto const result = records::validate_records(*ws);
			EXPECT_EQ(!result.valid, k.refused) << result.report;
		}
	}
	// The free events are tested alone from here on, so the damaged records of the last case must
	// not linger and cause a refusal of their own.
	ws->pending_national_events.clear();
	ws->scheduled_national_events.clear();
	ws->pending_provincial_events.clear();
	ws->scheduled_provincial_events.clear();

	// Id 1 stands for index 0, the one free event of each kind created at the top; id 2 further
	// down names none.
	auto const free_event = dcon::free_national_event_id(1);
	auto const free_prov = dcon::free_provincial_event_id(1);
	ws->pending_free_national_events = {{1, 2, sys::date(3), free_event, nation(nations - 1)}};
	ws->pending_free_provincial_events = {{1, 2, sys::date(3), free_prov, province(provinces - 1)}};
	EXPECT_TRUE(records::validate_records(*ws).valid);
	ws->pending_free_national_events[0].e = dcon::free_national_event_id(2);
	EXPECT_FALSE(records::validate_records(*ws).valid);
	// The event is made valid again first, so that the next refusal can only come from the
	// province.
	ws->pending_free_national_events[0].e = free_event;
	ws->pending_free_provincial_events[0].p = dcon::province_id(uint16_t(provinces + 1));
	EXPECT_FALSE(records::validate_records(*ws).valid);
}

} // namespace

} // namespace events_saved_records_test
