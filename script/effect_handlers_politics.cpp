// Block keys of political and population effects: the main slot picks the code, the block's
// fields are written as they were read (an unresolved name stays id 0).
#include <cmath>
#include <limits>

#include "parsing/context/building_context.hpp"
#include "script/effect_codes.hpp"
#include "script/effect_compiler.hpp"
#include "script/effect_handlers_nations.hpp"
#include "script/effect_keyword_table.hpp"
#include "script/trigger_compiler.hpp"

namespace parsers {

namespace {

using effect::keywords::by_kind;
using trigger::slot_contents;

// The code for the main slot, or the wrong-scope line and -1.
int16_t code_for(by_kind const& codes, std::string_view literal, error_handler& err, int32_t line,
	effect_building_context const& context) {
	auto const c = codes.of(context.main_slot);
	if(c < 0)
		report_effect_scope(err, literal, context.main_slot, line);
	return c;
}

// The three code sets of a scaled block: by ideology, by issue option, by unemployment.
struct scaled_codes {
	by_kind ideology;
	by_kind issue;
	by_kind unemployment;
};
constexpr scaled_codes scaled_consciousness_codes{
	.ideology = {.province = 304, .state = 298, .pop = 253, .nation = 292},
	.issue = {.province = 303, .state = 297, .pop = 252, .nation = 291},
	.unemployment = {.province = 305, .state = 299, .pop = 254, .nation = 293}};
constexpr scaled_codes scaled_militancy_codes{
	.ideology = {.province = 301, .state = 295, .pop = 250, .nation = 289},
	.issue = {.province = 300, .state = 294, .pop = 249, .nation = 288},
	.unemployment = {.province = 302, .state = 296, .pop = 251, .nation = 290}};

// An ideology wins over an issue; with neither, unemployment times factor, folded here.
void scaled(scaled_codes const& codes, std::string_view literal, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto& w = context.compiled_effect;
	if(b.ideology) {
		if(auto const c = code_for(codes.ideology, literal, err, line, context); c >= 0) {
			w.push_back(uint16_t(c));
			w.push_back(b.ideology.value);
			add_float_to_payload(w, b.factor);
		}
	} else if(b.issue) {
		if(auto const c = code_for(codes.issue, literal, err, line, context); c >= 0) {
			w.push_back(uint16_t(c));
			w.push_back(b.issue.value);
			add_float_to_payload(w, b.factor);
		}
	} else if(auto const c = code_for(codes.unemployment, literal, err, line, context); c >= 0) {
		w.push_back(uint16_t(c));
		add_float_to_payload(w, b.unemployment * b.factor);
	}
}

// Toward zero; a value outside 32 bits stops at the nearer end and NaN is 0, where a plain
// conversion would be undefined.
int32_t truncated(float v) noexcept {
	if(std::isnan(v))
		return 0;
	if(v >= 2147483648.0f)
		return std::numeric_limits<int32_t>::max();
	if(v < -2147483648.0f)
		return std::numeric_limits<int32_t>::min();
	return int32_t(v);
}

} // namespace

void compile_effect_move_issue_percentage(effect_body&, move_issue_percentage_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto const c = code_for({.province = 261, .state = 260, .pop = 262, .nation = 259},
		EFFECT_SCOPE_TEXT("move_issue_percentage"), err, line, context);
	if(c < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(c));
	w.push_back(b.from.value);
	w.push_back(b.to.value);
	add_float_to_payload(w, b.value);
}

void compile_effect_scaled_consciousness(effect_body&, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	scaled(scaled_consciousness_codes, EFFECT_SCOPE_TEXT("scaled_consciousness"), b, err, line, context);
}
void compile_effect_scaled_militancy(effect_body&, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	scaled(scaled_militancy_codes, EFFECT_SCOPE_TEXT("scaled_militancy"), b, err, line, context);
}

void compile_effect_dominant_issue(effect_body&, dominant_issue_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto const c = code_for({.pop = 257, .nation = 281}, EFFECT_SCOPE_TEXT("dominant_issue"), err, line, context);
	if(c < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(c));
	w.push_back(b.value.value);
	add_float_to_payload(w, b.factor);
}

// With a province of its own the node stands in any scope; without, only in a province. The
// loyalty is stored as a whole number.
void compile_effect_party_loyalty(effect_body&, party_loyalty_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto& w = context.compiled_effect;
	uint16_t const loyalty = uint16_t(truncated(b.loyalty_value));
	if(b.province_id) {
		w.push_back(263);
		w.push_back(b.province_id.value);
	} else if(code_for({.province = 264}, EFFECT_SCOPE_TEXT("party_loyalty"), err, line, context) >= 0) {
		w.push_back(264);
	} else {
		return;
	}
	w.push_back(b.ideology.value);
	w.push_back(loyalty);
}

void compile_effect_upper_house(effect_body&, upper_house_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	if(code_for({.nation = 248}, EFFECT_SCOPE_TEXT("upper_house"), err, line, context) < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(248);
	w.push_back(b.ideology.value);
	add_float_to_payload(w, b.value);
}

void compile_effect_ideology(effect_body&, ideology_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	if(code_for({.pop = 247}, EFFECT_SCOPE_TEXT("ideology"), err, line, context) < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(247);
	w.push_back(b.value.value);
	add_float_to_payload(w, b.factor);
}

} // namespace parsers
