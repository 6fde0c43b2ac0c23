// Keys of the defines in record order, case-insensitive lookup and access by position.
#include "core/defines/defines.hpp"
#include <optional>

#include <algorithm>
#include <array>

#include "platform/assertion.hpp"

namespace sys {
namespace {

constexpr std::array<std::string_view, define_count> keys = {
#define BRAMO_DEFINE(key, value) std::string_view(#key),
#include "core/defines/defines_table.inc"
#undef BRAMO_DEFINE
};

constexpr std::array<float defines::*, define_count> members = {
#define BRAMO_DEFINE(key, value) &defines::key,
#include "core/defines/defines_table.inc"
#undef BRAMO_DEFINE
};

// Second spellings that find the same define: defines files written with the "se_" prefix for
// the four "zv_" keys still set them. The table itself keeps one key per define.
struct key_alias {
	std::string_view alias;
	std::string_view key;
};
constexpr key_alias key_aliases[] = {
	{"se_needs_scaling_factor", "zv_needs_scaling_factor"},
	{"se_pop_payout_factor", "zv_pop_payout_factor"},
	{"se_pop_consumption_factor", "zv_pop_consumption_factor"},
	{"se_profitability_factor", "zv_profitability_factor"},
};

constexpr size_t exact_position(std::string_view key) {
	for(size_t i = 0; i < define_count; ++i)
		if(keys[i] == key)
			return i;
	return define_count;
}

constexpr bool aliases_are_sound() {
	for(auto const& a : key_aliases)
		if(exact_position(a.key) == define_count || exact_position(a.alias) != define_count)
			return false;
	return true;
}
static_assert(aliases_are_sound(), "an alias must name a define key and must not be one itself");

constexpr char ascii_lower(char c) {
	return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// -1, 0 or 1 comparing a with b, letters folded to lower case.
constexpr int compare_folded(std::string_view a, std::string_view b) {
	size_t const n = std::min(a.size(), b.size());
	for(size_t i = 0; i < n; ++i) {
		char const x = ascii_lower(a[i]);
		char const y = ascii_lower(b[i]);
		if(x != y)
			return uint8_t(x) < uint8_t(y) ? -1 : 1;
	}
	return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool keys_are_lower_case() {
	for(auto k : keys)
		for(char c : k)
			if(c != ascii_lower(c))
				return false;
	return true;
}
static_assert(keys_are_lower_case());

// Positions ordered by key, for binary search; built once on first use.
std::array<uint16_t, define_count> const& sorted_positions() {
	static std::array<uint16_t, define_count> const order = [] {
		std::array<uint16_t, define_count> o{};
		for(size_t i = 0; i < define_count; ++i)
			o[i] = uint16_t(i);
		std::sort(o.begin(), o.end(), [](uint16_t a, uint16_t b) { return keys[a] < keys[b]; });
		return o;
	}();
	return order;
}

} // namespace

std::string_view define_key(size_t position) {
	ENGINE_ASSERT(position < define_count, "no define at this position");
	return keys[position];
}

std::optional<size_t> find_define(std::string_view key) {
	auto const& order = sorted_positions();
	auto it = std::lower_bound(order.begin(), order.end(), key,
		[](uint16_t pos, std::string_view k) { return compare_folded(keys[pos], k) < 0; });
	if(it != order.end() && compare_folded(keys[*it], key) == 0)
		return size_t(*it);
	for(auto const& a : key_aliases)
		if(compare_folded(a.alias, key) == 0)
			return exact_position(a.key);
	return std::nullopt;
}

float& define_at(defines& d, size_t position) {
	ENGINE_ASSERT(position < define_count, "no define at this position");
	return d.*members[position];
}

float define_at(defines const& d, size_t position) {
	ENGINE_ASSERT(position < define_count, "no define at this position");
	return d.*members[position];
}

} // namespace sys
