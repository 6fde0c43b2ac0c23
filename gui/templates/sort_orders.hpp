// The orders of the windows' lists: the population window's seventeen keys, the ledger's columns,
// the diplomacy list by a great power's influence, the decisions list and the army template
// builder's naval provinces. They only read the world. A key that is no number sorts after every
// number, then the order's tie-break, so each order stays a strict weak order.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/framework/ledger_page.hpp"
#include "gui/templates/pop_sort_keys.hpp"

namespace sys {
struct state;
}

namespace ui {

// The population window's sort: the order of `key` (names compare as their plain localised
// strings), stable, then the whole list reversed unless `ascending`.
void sort_pop_list(sys::state const& s, std::vector<dcon::pop_id>& pops, pop_sort_key key, bool ascending);

// One pop of a list with its flat sort key: the key's order in the high half, the tie in the low
// half (the pop's id; under revolt risk and growth its position in the list, so that equal keys keep
// the list's order). Ascending keys give the order of `sort_pop_list` before its reversal.
struct pop_sort_entry {
	uint64_t key = 0;
	uint32_t pop = 0;
	uint32_t position = 0;
};

// The same order as `sort_pop_list`, from the same keys, kept from one update to the next. When the
// list is the same as last time (same pops in the same order) the previous order is checked against
// the keys read now in one pass and reused, or repaired when few pops moved; any other list is
// sorted afresh. The name ranks are kept until a load or a localised text changes.
class pop_list_order {
public:
	// `out` gets `gathered` in the order of `key`, reversed unless `ascending`; a key past the last
	// leaves `gathered` as it is.
	void update(sys::state const& s, std::vector<dcon::pop_id> const& gathered, pop_sort_key key, bool ascending,
		std::vector<dcon::pop_id>& out);
	// Forgets the kept order, so that the next update sorts afresh.
	void clear() noexcept;

	// The name ranks behind a name key (type, nationality, religion, location): the rank of
	// each row's plain localised name among its kind's, equal names sharing one; kept until a load,
	// a localised text or the kind's row count changes. Empty for the other keys.
	struct name_ranks {
		std::vector<uint32_t> ranks;
		pop_sort_key key = no_pop_sort_key;
		uint32_t loads = 0;
		uint32_t texts = 0;

		void refresh(sys::state const& s, pop_sort_key key);
	};

private:
	std::vector<dcon::pop_id> gathered_;
	std::vector<pop_sort_entry> order_; // ascending
	name_ranks ranks_;
	std::vector<pop_sort_entry> side_; // entries taken out of the kept order
	std::vector<pop_sort_entry> buffer_; // room for the sorts
	pop_sort_key key_ = no_pop_sort_key;
};

// The ledger's columns that its orders sort by (the key of a `ui::ledger_page` of kind `column`).
inline constexpr int32_t ledger_country_name = 0;
inline constexpr int32_t ledger_country_status = 1;
inline constexpr int32_t ledger_country_military_score = 2;
inline constexpr int32_t ledger_country_industrial_score = 3;
inline constexpr int32_t ledger_country_prestige = 4;
inline constexpr int32_t ledger_country_totalscore = 5;
inline constexpr int32_t ledger_country_total_pop = 6;
inline constexpr int32_t ledger_country_province_count = 7;
inline constexpr int32_t ledger_country_factory_count = 8;
inline constexpr int32_t ledger_country_leadership = 9;
inline constexpr int32_t ledger_country_literacy = 10;
inline constexpr int32_t ledger_country_divisions = 11;
inline constexpr int32_t ledger_country_ships = 12;
inline constexpr int32_t ledger_country_government = 13;
inline constexpr int32_t ledger_country_ruling_party = 14;
inline constexpr int32_t ledger_country_ruling_ideology = 15;
inline constexpr int32_t ledger_country_national_value = 16;
inline constexpr int32_t ledger_country_gdp = 31;
inline constexpr int32_t ledger_country_gdp_per_capita = 32;
inline constexpr int32_t ledger_militancy = 17;
inline constexpr int32_t ledger_consciousness = 18;
inline constexpr int32_t ledger_religion = 19;
inline constexpr int32_t ledger_culture = 20;
inline constexpr int32_t ledger_issue = 21;
inline constexpr int32_t ledger_ideology = 22;
inline constexpr int32_t ledger_province_name = 23;
inline constexpr int32_t ledger_state_name = 24;
inline constexpr int32_t ledger_goods = 25;
inline constexpr int32_t ledger_output = 26;
inline constexpr int32_t ledger_income = 27;
inline constexpr int32_t ledger_employed = 28;
inline constexpr int32_t ledger_rgo_level = 29;
inline constexpr int32_t ledger_factory_level = 30;

// The nation columns of pages 1 to 3 (name and status ascending, the others largest first, the
// ruling party's name from Z to A, the GDP columns by total score), equal keys by id; other columns
// leave the list as it is.
void sort_ledger_nations(sys::state const& s, std::vector<dcon::nation_id>& nations, ledger_page const& page);
// The provinces' columns of pages 7 and 9: names, religion, culture, issue and ideology ascending,
// the others largest first, equal keys by id.
void sort_ledger_provinces(sys::state const& s, std::vector<dcon::province_id>& provinces, ledger_page const& page);
// The factories' columns: state name ascending, the others largest first, equal keys by id.
void sort_ledger_factories(sys::state const& s, std::vector<dcon::factory_id>& factories, ledger_page const& page);

// By the great power's influence in each nation, largest first (0 without a relationship), reversed
// when not `descending`.
void sort_nations_by_influence(sys::state const& s, std::vector<dcon::nation_id>& nations, dcon::nation_id great_power,
	bool descending);

// Decisions the player may take before those it may not (no allow condition counts as allowed), then
// by id.
void sort_decisions(sys::state const& s, std::vector<dcon::decision_id>& decisions, dcon::nation_id player);

// Provinces with fewer naval constructions first, then by id.
void sort_naval_provinces(sys::state const& s, std::vector<dcon::province_id>& provinces);

} // namespace ui
