// The effect compiler's entry points, its limit handling and its shared message shapes.
#include "script/effect/compiler.hpp"

#include <string>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/parser.hpp"
#include "script/effect/simplify.hpp"
#include "script/effect/store.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {
// Reported by finish_effect when a non-empty effect comes back from the store without a key.
constexpr auto store_full = make_report("the effect store holds 65535 effects; no more can be stored (", report::file, ")\n");
} // namespace

void report_effect_scope(error_handler& err, std::string_view literal, trigger::slot_contents kind, int32_t line) {
	err.error(make_report(literal, trigger::slot_contents_name(kind), " (", report::file, ", line ", report::line, ")\n"), "", line);
}

void report_effect_line(error_handler& err, std::string_view literal, int32_t line) {
	err.error(make_report(literal, report::file, ", line ", report::line, ")\n"), "", line);
}

dcon::effect_key finish_effect(error_handler& err, effect_building_context& context) {
	auto& w = context.compiled_effect;
	// Size words are 16 bits: an effect of 65535 words or more cannot be walked or stored.
	if(w.size() >= 0xFFFF) {
		// The temporary string lives until this whole statement ends, so the view into it must not
		// be kept in a named report.
		err.error(make_report("effect is ", std::string_view(std::to_string(w.size())),
					  " cells big, which exceeds 64 KB bytecode limit (", report::file, ")\n"),
			"", 0);
		return dcon::effect_key{};
	}
	// Simplification works in place and returns the new length, and the resize drops the leftover
	// tail. An empty block has no first word to read, so it skips this.
	if(!w.empty())
		w.resize(size_t(effect::simplify_effect(w.data())));
	// A check stops here, after the size test and simplification but before anything reaches the
	// store.
	if(context.outer.checking_only)
		return dcon::effect_key{};
	auto const key = sys::commit_effect_data(context.outer.state, w);
	// A null key alone is no error, since an effect that simplifies to nothing has none. Words
	// without a key mean the store refused them.
	if(!key && !w.empty()) {
		err.error(store_full, "", 0);
		err.mark_fatal();
	}
	return key;
}

dcon::effect_key make_effect(token_generator& gen, error_handler& err, effect_building_context& context) {
	compile_effect_scope_hidden_tooltip(gen, err, context);
	return finish_effect(err, context);
}

dcon::trigger_key compile_effect_scope_limit(token_generator& gen, error_handler& err, effect_building_context& context) {
	// Taken before parsing, because the generator moves on through the block and errors should
	// point at its start.
	int32_t const line = gen.current_line;
	// The condition gets its own word buffer but sees the same three slots as the effect around
	// it.
	trigger_building_context t(context.outer, context.main_slot, context.this_slot, context.from_slot);
	parse_trigger_and_scope(gen, err, t);
	return finish_trigger(err, line, t);
}

void set_effect_scope_limit(dcon::trigger_key key, effect_building_context& context) {
	// limit_position starts at 0, so with no words written yet even the default position fails
	// this test.
	ENGINE_ASSERT(context.limit_position < context.compiled_effect.size(), "a limit outside any open effect scope");
	context.compiled_effect[context.limit_position] = key.value;
}

dcon::value_modifier_key make_effect_value_modifier(token_generator& gen, error_handler& err, effect_building_context& context) {
	trigger_building_context t(context.outer, context.main_slot, context.this_slot, context.from_slot);
	return make_value_modifier(gen, err, t);
}

} // namespace parsers
