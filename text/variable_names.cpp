// The lookup of variable names: an open-addressed table built at compile time, hashed over the
// lower-cased name.
#include "text/variable_names.hpp"

#include <array>
#include <cstddef>

namespace text {

namespace {

// The empty entry in front stands for variable::none, so a variable's value is directly its index
// here. Without it every name would be off by one.
constexpr std::string_view names[] = {
	std::string_view(),
#define VARIABLE(enumerator, name) std::string_view(name),
#include "text/variable_names.inc"
#undef VARIABLE
};
static_assert(std::size(names) == size_t(variable_count) + 1);

constexpr size_t longest_name = 24;
// The power of two lets a mask replace the modulo. With 394 names, 630 slots stay empty, which
// keeps probe chains short and ends every failed lookup.
constexpr size_t slot_count = 1024; // a power of two, more than twice the names
constexpr uint32_t slot_mask = uint32_t(slot_count - 1);

constexpr char lower(char c) noexcept {
	return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Lowers each letter before mixing it in, so "Country" and "country" start at the same slot. The
// uint8_t cast keeps the hash the same whether char is signed or not.
constexpr uint32_t hash_lowered(std::string_view s) noexcept {
	uint32_t h = 2166136261u;
	for(char c : s) {
		h ^= uint8_t(lower(c));
		h *= 16777619u;
	}
	return h;
}

struct slot_table {
	std::array<uint16_t, slot_count> slots = {}; // variable value, 0 empty
};

// Linear probing: a name whose slot is taken moves to the next free one, wrapping from 1023 to 0.
// variable_name_to_id must step the same way to find it.
constexpr slot_table make_table() {
	slot_table t;
	for(uint16_t v = 1; v <= variable_count; ++v) {
		uint32_t i = hash_lowered(names[v]) & slot_mask;
		while(t.slots[i] != 0)
			i = (i + 1) & slot_mask;
		t.slots[i] = v;
	}
	return t;
}

constexpr slot_table table = make_table();

// Starts at 1 because entry 0 is empty on purpose. An upper-case letter in the list could never
// match, since the lookup lowers only the name it is given.
constexpr bool names_well_formed() {
	for(size_t v = 1; v < std::size(names); ++v) {
		auto const n = names[v];
		if(n.empty() || n.size() > longest_name)
			return false;
		for(char c : n)
			if(!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
				return false;
	}
	return true;
}
static_assert(names_well_formed(), "variable names are lower-case ASCII letters, digits and '_', at most 24 long");

} // namespace

variable variable_name_to_id(std::string_view name) noexcept {
	if(name.empty() || name.size() > longest_name)
		return variable::none;
	uint32_t i = hash_lowered(name) & slot_mask;
	for(;;) {
		uint16_t const v = table.slots[i];
		// Names are never removed, so an empty slot proves that the name is not further along the
		// chain.
		if(v == 0)
			return variable::none;
		auto const candidate = names[v];
		if(candidate.size() == name.size()) {
			size_t k = 0;
			while(k < name.size() && lower(name[k]) == candidate[k])
				++k;
			if(k == name.size())
				return variable(v);
		}
		i = (i + 1) & slot_mask;
	}
}

std::string_view variable_name(variable v) noexcept {
	auto const n = size_t(v);
	// The bound check covers values cast from integers past the list; `none` reads the empty entry
	// 0.
	return n < std::size(names) ? names[n] : std::string_view();
}

} // namespace text
