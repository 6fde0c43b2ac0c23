// The condition compiler's common rules and its entry points.
#include "script/trigger/compiler.hpp"

#include <bit>
#include <string>

#include "core/state.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/parser.hpp"
#include "script/trigger/simplify.hpp"
#include "script/trigger/store.hpp"

namespace parsers {

namespace {
constexpr auto too_large = make_report("a condition of 65535 words or more cannot be stored (", report::file, ", line ",
	report::line, ")\n");
constexpr auto store_full = make_report("the condition store holds 65535 conditions; no more can be stored (", report::file,
	", line ", report::line, ")\n");
} // namespace

// The low word goes first: 1.0f has the bits 0x3F800000, so it is written as 0x0000, then 0x3F80.
// Code that reads the payload must join the words in the same order.
void add_float_to_payload(std::vector<uint16_t>& words, float f) {
	auto const bits = std::bit_cast<uint32_t>(f);
	words.push_back(uint16_t(bits & 0xFFFF));
	words.push_back(uint16_t(bits >> 16));
}

// Same word order as for a float; -2 becomes 0xFFFE, 0xFFFF.
void add_int32_to_payload(std::vector<uint16_t>& words, int32_t i) {
	auto const bits = uint32_t(i);
	words.push_back(uint16_t(bits & 0xFFFF));
	words.push_back(uint16_t(bits >> 16));
}

void report_wrong_scope(error_handler& err, std::string_view key_text, trigger::slot_contents kind, int32_t line, bool tight) {
	err.error(make_report(key_text, trigger::slot_contents_name(kind), tight ? "(" : " (", report::file, ", line ", report::line,
				  ")\n"),
		"", line);
}

void report_invalid_value(error_handler& err, std::string_view text, std::string_view value, int32_t line) {
	err.error(make_report(text, "\"", report::name, "\" (", report::file, ", line ", report::line, ")\n"), value, line);
}

void report_plain(error_handler& err, std::string_view text, int32_t line) {
	err.error(make_report(text, report::file, ", line ", report::line, ")\n"), "", line);
}

void parse_trigger_and_scope(token_generator& gen, error_handler& err, trigger_building_context& context) {
	auto& w = context.compiled_trigger;
	// An index, not a pointer, since writing the members may reallocate the vector.
	size_t const start = w.size();
	w.push_back(trigger::scope_code::generic_scope);
	// Placeholder for the size word, which close_scope can fill only once the members are written.
	// The size counts this word too: an empty block gets 1, a block with one three-word member
	// gets 4.
	w.push_back(0);
	(void)parse_trigger_body(gen, err, context);
	context.close_scope(start);
}

dcon::trigger_key finish_trigger(error_handler& err, int32_t line, trigger_building_context& context) {
	auto& w = context.compiled_trigger;
	if(w.empty())
		return context.outer.checking_only ? dcon::trigger_key{} : sys::commit_trigger_data(context.outer.state, {});
	// A scope past 16 bits cannot be walked; a stored condition must stay below 65535 words.
	if(context.oversized || w.size() >= 0xFFFF) {
		// This must come before simplify_trigger, which is given no length and so relies on the
		// size words in the data.
		err.error(too_large, "", line);
		w.clear();
		return dcon::trigger_key{};
	}
	auto const length = trigger::simplify_trigger(w.data());
	w.resize(size_t(length));
	if(w.size() >= 0xFFFF) {
		err.error(too_large, "", line);
		return dcon::trigger_key{};
	}
	// Stops only after both size checks, so a checking run still reports conditions that are too
	// large.
	if(context.outer.checking_only)
		return dcon::trigger_key{};
	auto const key = sys::commit_trigger_data(context.outer.state, w);
	// A null key is a failure only if words were left to store; a condition simplified to nothing
	// may rightly have none.
	if(!key && !w.empty()) {
		err.error(store_full, "", line);
		err.mark_fatal();
	}
	return key;
}

dcon::trigger_key make_trigger(token_generator& gen, error_handler& err, trigger_building_context& context) {
	parse_trigger_and_scope(gen, err, context);
	// The line is read after parsing, so errors from finish_trigger name where the generator
	// stopped, not where the block began.
	return finish_trigger(err, gen.current_line, context);
}

dcon::trigger_key make_triggered_modifier_trigger(token_generator& gen, error_handler& err, scenario_building_context& context) {
	trigger_building_context t(context, trigger::slot_contents::nation, trigger::slot_contents::nation,
		trigger::slot_contents::empty);
	return make_trigger(gen, err, t);
}

} // namespace parsers
