// On-action lists fired by the rules: a bankruptcy tells the other great powers through one of three
// lists, chosen before the bankruptcy is recorded.
#include "tests/gamerules/events/events_fixture.hpp"

#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"

namespace events_on_actions_test {

namespace {

using namespace events_test;

using on_actions = events_world;

TEST_F(on_actions, a_bankruptcy_tells_the_other_great_powers_through_the_fitting_list) {
	auto& c = ws->container;
	auto const small = national_event(nation_mark(1), {});
	auto const large = national_event(nation_mark(2), {});
	auto const second = national_event(nation_mark(3), {});
	// Each list holds a single event with its own tag, so the tag found afterwards names the list
	// that was used.
	ws->national_definitions.on_debtor_default_small = {{1, small, dcon::trigger_key{}, 0}};
	ws->national_definitions.on_debtor_default = {{1, large, dcon::trigger_key{}, 0}};
	ws->national_definitions.on_debtor_default_second = {{1, second, dcon::trigger_key{}, 0}};
	ws->defines.small_debt_limit = 1000.0f;
	auto const bankrupt = nation(1);
	// The bankrupt nation is itself a great power here. The expected receivers are 0 and 3 only,
	// which shows that it is left out of its own news.
	ws->great_powers = {{sys::date(1), nation(0), 0}, {sys::date(1), bankrupt, 0}, {sys::date(1), nation(3), 0}};

	struct default_case {
		char const* what;
		float treasury;
		uint32_t banned_until; // 0: never bankrupt before
		uint16_t told;
	};
	// With a limit of 1000, a debt of 999 is small and one of 1001 is not. A ban ending today,
	// 1000, counts as over; one ending at 1001 still holds and outranks the size of the debt,
	// since 5 would otherwise be small.
	default_case const cases[] = {
		{"a small debt", -999.0f, 0, 1},
		{"a debt above the small limit", -1001.0f, 0, 2},
		{"a ban that has run out", -5.0f, today, 1},
		{"within the ban of an earlier bankruptcy", -5.0f, today + 1, 3},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.what);
		ws->scheduled_national_events.clear();
		// Going bankrupt empties the treasury, so debt and ban date are both set anew for each
		// case.
		c.nation.stockpiles.get(bankrupt, economy::money) = k.treasury;
		c.nation.bankrupt_until[bankrupt] = sys::date(k.banned_until);
		economy::go_bankrupt(*ws, bankrupt);
		// All three lists are checked each time, so a second list firing beside the right one is
		// caught too.
		for(uint16_t tag : {1, 2, 3}) {
			std::vector<int32_t> told;
			for(auto const& m : nation_marks(tag))
				told.push_back(m.primary);
			EXPECT_EQ(told, tag == k.told ? (std::vector<int32_t>{0, 3}) : std::vector<int32_t>{}) << "list " << tag;
		}
		EXPECT_EQ(c.nation.stockpiles.get(bankrupt, economy::money), 0.0f);
	}
}

} // namespace

} // namespace events_on_actions_test
