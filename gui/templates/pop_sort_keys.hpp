// The population window's sort keys, apart from the orders themselves so that the window's messages
// carry one without the sorting code.
#pragma once
#include <cstdint>

namespace ui {

// The population window's sort keys, in the order of its sort buttons.
enum class pop_sort_key : uint8_t {
	size = 0,
	type = 1,
	nationality = 2,
	religion = 3,
	location = 4,
	militancy = 5,
	consciousness = 6,
	ideology = 7,
	issue = 8,
	unemployment = 9,
	cash = 10,
	subsistence = 11,
	everyday = 12,
	luxury = 13,
	revolt_risk = 14,
	change = 15,
	literacy = 16,
};
inline constexpr uint8_t pop_sort_key_count = 17;
// No key: what a kept order holds before its first sort.
inline constexpr pop_sort_key no_pop_sort_key = pop_sort_key(0xFF);

} // namespace ui
