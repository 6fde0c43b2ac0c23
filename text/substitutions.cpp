// The text of substitution values and the substitution map.
#include "text/substitutions.hpp"

#include "core/state.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

#include <cstdio>

namespace text {

// Scans the entries in order and overwrites in place, so a repeated variable keeps its first
// position and find can stop at its first match. Adding a=1, b=2, a=3 leaves two entries, with a=3
// first.
void substitution_map::add(variable v, substitution value) {
	for(auto& e : entries) {
		if(e.first == v) {
			e.second = value;
			return;
		}
	}
	entries.emplace_back(v, value);
}

// The pointer aims into the entries vector, so it holds only until the next add, which may
// reallocate, or until clear.
substitution const* substitution_map::find(variable v) const noexcept {
	for(auto const& e : entries)
		if(e.first == v)
			return &e.second;
	return nullptr;
}

namespace {

// Visitor for substitution_to_string, with a call operator for each alternative of the variant. It
// keeps only a reference to the state, so it must not outlive the call.
struct to_text {
	sys::state const& state;

	// Copies the characters, so the result stays good after the viewed text is gone.
	std::string operator()(std::string_view s) const { return std::string(s); }
	std::string operator()(dcon::text_key k) const { return std::string(state.key_to_localised_text_view(k)); }
	std::string operator()(dcon::province_id p) const { return key_to_plain_string(state, state.container.province.name[p]); }
	std::string operator()(dcon::state_instance_id s) const { return get_dynamic_state_name(state, s); }
	std::string operator()(dcon::nation_id n) const { return key_to_plain_string(state, get_name(state, n)); }
	std::string operator()(dcon::national_identity_id i) const {
		// An identity that a nation holds shows that nation's name, through the nation overload.
		// Only one without a holder shows its own name.
		if(auto const holder = state.container.national_identity_get_holder(i); holder)
			return (*this)(holder);
		return key_to_plain_string(state, state.container.national_identity.name[i]);
	}
	std::string operator()(int64_t v) const { return format_integer(v); }
	std::string operator()(fp_one_place v) const { return format_float(v.value, 1); }
	std::string operator()(sys::date d) const { return date_to_string(state, d); }
	std::string operator()(none) const { return "?"; }
	std::string operator()(fp_two_places v) const { return format_float(v.value, 2); }
	std::string operator()(fp_three_places v) const { return format_float(v.value, 3); }
	std::string operator()(fp_three_places_alt v) const {
		// Exact zero is taken first (-0.0f compares equal too), so the two range checks below see
		// only non-zero values. 0.0004f gives ">0.000" and -0.0004f "<0.000"; 0.001f itself is
		// printed as a number.
		if(v.value == 0.0f)
			return "0.000";
		if(v.value > 0.0f && v.value < 0.001f)
			return ">0.000";
		if(v.value < 0.0f && v.value > -0.001f)
			return "<0.000";
		char buffer[64];
		// snprintf returns the length it needed, not the length it wrote, hence the cap at 63
		// characters. The largest float takes 44 with sign, point and three decimals, so it fits.
		int const n = std::snprintf(buffer, sizeof(buffer), "%.3f", double(v.value));
		return std::string(buffer, size_t(n) < sizeof(buffer) ? size_t(n) : sizeof(buffer) - 1);
	}
	std::string operator()(money v) const { return format_money(v.value); }
	std::string operator()(large_number v) const { return format_large_number(v.value); }
	std::string operator()(percentage v) const { return format_percentage(v.value, 0); }
	std::string operator()(percentage_one_place v) const { return format_percentage(v.value, 1); }
	std::string operator()(int_percentage v) const { return format_integer(v.value) + "%"; }
	std::string operator()(int_wholenum v) const { return format_wholenum(v.value); }
	std::string operator()(dcon::state_definition_id d) const {
		return key_to_plain_string(state, state.container.state_definition.name[d]);
	}
	std::string operator()(check_icon) const { return "?"; }
	std::string operator()(flag_icon) const { return "?"; }
};

} // namespace

std::string substitution_to_string(sys::state const& state, substitution const& value) {
	// The cast hands std::visit the std::variant base itself, so the call does not rely on the
	// library accepting a class derived from it.
	return std::visit(to_text{ state }, static_cast<substitution_variant const&>(value));
}

} // namespace text
