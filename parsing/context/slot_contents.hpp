// What a slot of a condition or effect holds while it is compiled: the kinds of object a script
// block can be evaluated on.
#pragma once
#include <cstdint>
#include <string_view>

namespace trigger {

enum class slot_contents : int32_t { empty = 0, province = 1, state = 2, pop = 3, nation = 4, rebel = 5 };

// "empty", "province", "state", "pop", "nation", "rebel"; "unknown" for any other value.
constexpr std::string_view slot_contents_name(slot_contents k) noexcept {
	switch(k) {
	case slot_contents::empty:
		return "empty";
	case slot_contents::province:
		return "province";
	case slot_contents::state:
		return "state";
	case slot_contents::pop:
		return "pop";
	case slot_contents::nation:
		return "nation";
	case slot_contents::rebel:
		return "rebel";
	}
	return "unknown";
}

} // namespace trigger
