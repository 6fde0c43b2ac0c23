// The filters and sort keys of the windows that list nations, and the nation status text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/frame/nation_list_keys.hpp"
#include "gui/templates/nan_last_order.hpp"
#include "text/text_stamp.hpp"

namespace sys {
struct state;
}

namespace ui {

// Whether the nation passes the filter; a value past the last filter lets every nation pass.
[[nodiscard]] bool nation_passes_filter(sys::state& s, nation_filter filter, dcon::nation_id player, dcon::nation_id n);

// The display names the name sort compares, kept between the sorts of one list. A nation's name is
// made again when its identity or its government changes, every name when the locale, its texts or
// the world change. Each made name has a place in the byte order of the names (equal names share one).
struct nation_name_places {
	std::vector<std::string> names; // by nation index
	std::vector<dcon::national_identity_id> identities;
	std::vector<dcon::government_type_id> governments;
	std::vector<uint8_t> made;
	std::vector<uint32_t> places;
	std::vector<uint32_t> order; // scratch of the places' sort
	// What the names were made under.
	text::text_stamp texts;

	// Makes the names of the listed nations (none of them no-nation) that are new or changed, then the
	// places if any was.
	void refresh(sys::state& s, std::vector<dcon::nation_id> const& list);
};

// Sorts by a nation_sort key, great_power_influence + n (the n-th great power's influence) or
// great_power_investment + n (its investment); any other key keeps the order. Then, unless in order, reverses the list. Float keys put NaN after every
// number; equal keys keep their order.
void sort_nations_by(sys::state& s, std::vector<dcon::nation_id>& list, uint8_t key, bool in_order);
// The same, the names of key 0 kept in `names` between calls.
void sort_nations_by(sys::state& s, std::vector<dcon::nation_id>& list, uint8_t key, bool in_order, nation_name_places& names);

// a's display name sorts before b's, byte by byte.
[[nodiscard]] bool compare_nation_names(sys::state& s, dcon::nation_id a, dcon::nation_id b);
// The factories in the provinces the nation owns.
[[nodiscard]] int32_t nation_sort_value_sum(sys::state const& s, dcon::nation_id n);
// The great power's foreign investment in a is larger than in b.
[[nodiscard]] bool compare_foreign_investment(sys::state const& s, dcon::nation_id great_power, dcon::nation_id a,
	dcon::nation_id b);
// The localised status text of the nation.
[[nodiscard]] std::string nation_status_key(sys::state& s, dcon::nation_id n);

} // namespace ui
