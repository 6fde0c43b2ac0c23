// The effect block parsers, built on the one block frame from the key tables: the value keys and
// their readers, the scope keys, the block-form keys of the keyword rows, `limit`, and the
// fallbacks for keys that name a scope or a definition.
#include "script/effect/parser.hpp"

#include <string>
#include <utility>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/keyword_rows.hpp"
#include "script/effect/scopes.hpp"
#include "script/effect/simplify.hpp"
#include "script/effect/vocabulary.hpp"
#include "script/event_blocks.hpp"

namespace parsers {

namespace {

// A random_by_modifier body: also the value modifier of its `chance` block (0: none).
struct random_effect_body : effect_body {
	dcon::value_modifier_key chance_modifier;
};

// Defined after the tables that name them.
random_effect_body parse_random_effect_body(token_generator& gen, error_handler& err, effect_building_context& context);
int64_t parse_random_list_body(token_generator& gen, error_handler& err, effect_building_context& context);
void compile_effect_scope_random(token_generator& gen, error_handler& err, effect_building_context& context);
void compile_effect_scope_random_by_modifier(token_generator& gen, error_handler& err, effect_building_context& context);
void compile_effect_scope_random_list(token_generator& gen, error_handler& err, effect_building_context& context);
void compile_effect_scope_by_name(std::string_view key, token_generator& gen, error_handler& err,
	effect_building_context& context);
void set_event_option_name(event_option& option, association_type, std::string_view text, error_handler& err, int32_t line,
	effect_building_context& context);

using trigger::slot_contents;
namespace kw = effect::keywords;
namespace es = effect::scopes;

// Keys whose compiler is not part of the keyword table yet: reported so that nothing passes unseen.
constexpr auto not_compiled = make_report("effect key ", report::name, " cannot be compiled yet (", report::file, ", line ",
	report::line, ")\n");

// ---- value keys ----

template<size_t I, typename V>
void value_handler(effect_body&, association_type, V value, error_handler& err, int32_t line, effect_building_context& context) {
	constexpr auto entry = kw::effect_value_keys[I];
	constexpr size_t row = kw::row_of(entry.handler);
	if constexpr(row < kw::keyword_row_count) {
		kw::keyword_value v;
		if constexpr(std::is_same_v<V, bool>) {
			v.yes = value;
		} else if constexpr(std::is_same_v<V, float>) {
			v.number = value;
		} else if constexpr(std::is_same_v<V, int32_t>) {
			v.integer = value;
			v.has_integer = true;
		} else {
			v.text = value;
		}
		kw::compile_keyword(kw::keyword_rows[row], v, err, line, context);
	} else {
		(void)value;
		(void)context;
		err.error(not_compiled, entry.key, line);
	}
}

// The value key of row I, its handler instantiated for the type its reader names.
template<size_t I>
struct value_key_handlers {
	template<typename V>
	static constexpr auto handler = &value_handler<I, V>;
};

void set_chance(effect_body& b, int32_t chance) {
	b.chance = chance;
}

// ---- scopes ----

// Appends a scope's code word, size word and limit word; the limit word becomes the open one.
size_t open_scope(uint16_t word, effect_building_context& context) {
	auto& w = context.compiled_effect;
	size_t const start = w.size();
	w.push_back(word);
	w.push_back(0);
	context.limit_position = w.size();
	w.push_back(0);
	return start;
}
// A scope too long for its size word makes the whole effect too long to store, which the
// effect's own size check reports.
void close_scope(size_t start, effect_building_context& context) {
	auto& w = context.compiled_effect;
	size_t const size = w.size() - start - 1;
	w[start + 1] = size > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(size);
}

// The slots and the open limit word, restored when a scope's block is done.
struct saved_slots {
	effect_building_context& context;
	size_t limit_position = context.limit_position;
	slot_contents main_slot = context.main_slot;
	slot_contents this_slot = context.this_slot;
	slot_contents from_slot = context.from_slot;
	~saved_slots() {
		context.limit_position = limit_position;
		context.main_slot = main_slot;
		context.this_slot = this_slot;
		context.from_slot = from_slot;
	}
};

int16_t scope_code_of(es::scope_row const& r, effect_building_context const& context) {
	if(r.how != es::special::country_choice)
		return r.codes.of(context.main_slot);
	bool const nation = context.main_slot == slot_contents::nation;
	float const divergent = context.outer.state.defines.bramo_disable_divergent_any_country_effect;
	if(divergent != 0.0f || divergent != divergent)
		return nation ? effect::x_country_scope : effect::x_country_scope_nation;
	if(context.in_event)
		return nation ? effect::x_event_country_scope_nation : effect::x_event_country_scope;
	return nation ? effect::x_decision_country_scope_nation : effect::x_decision_country_scope;
}

void compile_scope(es::scope_row const& r, token_generator& gen, error_handler& err, effect_building_context& context) {
	int16_t const c = scope_code_of(r, context);
	if(c < 0) {
		gen.discard_group();
		err.error(make_report(r.message, report::file, ")\n"), "", 0);
		return;
	}
	uint16_t word = uint16_t(c) | effect::scope_has_limit;
	if(r.random && c != effect::generic_scope)
		word |= effect::is_random_scope;
	saved_slots const saved{context};
	size_t const start = open_scope(word, context);
	switch(r.how) {
	case es::special::this_members:
		context.main_slot = context.this_slot;
		break;
	case es::special::from_members:
		context.main_slot = context.from_slot;
		break;
	case es::special::from_bounce:
		context.from_slot = context.main_slot;
		break;
	case es::special::this_bounce:
		context.this_slot = context.main_slot;
		break;
	default:
		if(auto const m = r.members.of(context.main_slot); m >= 0)
			context.main_slot = slot_contents(m);
		break;
	}
	(void)parse_effect_body(gen, err, context);
	close_scope(start, context);
	if(r.how == es::special::simplify_self) {
		auto& w = context.compiled_effect;
		w.resize(start + size_t(effect::simplify_effect(w.data() + start)));
	}
}

template<size_t I>
void scope_handler(effect_body&, token_generator& gen, error_handler& err, int32_t, effect_building_context& context) {
	compile_scope(es::scope_rows[I], gen, err, context);
}


void limit_handler(effect_body&, token_generator& gen, error_handler& err, int32_t, effect_building_context& context) {
	set_effect_scope_limit(compile_effect_scope_limit(gen, err, context), context);
}

void by_name_value(effect_body&, std::string_view key, association_type, std::string_view value, error_handler& err, int32_t line,
	effect_building_context& context) {
	compile_effect_by_name(key, value, err, line, context);
}
void by_name_group(effect_body&, std::string_view key, token_generator& gen, error_handler& err, int32_t,
	effect_building_context& context) {
	compile_effect_scope_by_name(key, gen, err, context);
}

// ---- block-form keys ----

// The keywords of the block keys that the row files handle.
inline constexpr auto handled_block_keys = std::apply(
	[](auto const&... d) { return std::array<std::string_view, sizeof...(d)>{d.keyword...}; }, kw::block_keys);

constexpr bool block_key_handled(std::string_view key) {
	if(key == "lambda_country_event" || key == "lambda_province_event")
		return true;
	for(auto k : handled_block_keys)
		if(k == key)
			return true;
	return false;
}
constexpr bool handled_keys_known() {
	for(auto k : handled_block_keys) {
		bool known = false;
		for(auto v : kw::effect_block_keys)
			known = known || v == k;
		if(!known)
			return false;
	}
	return true;
}
static_assert(handled_keys_known(), "a row file handles a block key that the vocabulary does not list");

template<size_t B>
void block_key_not_compiled(effect_body&, token_generator& gen, error_handler& err, int32_t line) {
	gen.discard_group();
	err.error(not_compiled, kw::effect_block_keys[B], line);
}

// The block keys without a handler yet, by index.
template<size_t... B>
constexpr auto unhandled_block_keys(std::index_sequence<B...>) {
	constexpr size_t n = ((block_key_handled(kw::effect_block_keys[B]) ? 0 : 1) + ... + 0);
	std::array<size_t, n> r{};
	size_t i = 0;
	((block_key_handled(kw::effect_block_keys[B]) ? void() : void(r[i++] = B)), ...);
	return r;
}
inline constexpr auto unhandled = unhandled_block_keys(std::make_index_sequence<kw::effect_block_key_count>{});

// The scope rows that carry an alias, by index.
template<size_t... S>
constexpr auto alias_rows(std::index_sequence<S...>, bool second) {
	auto const has = [second](size_t s) { return !(second ? es::scope_rows[s].alias2 : es::scope_rows[s].alias).empty(); };
	size_t const n = ((has(S) ? 1 : 0) + ... + 0);
	std::array<size_t, 4> r{};
	size_t i = 0;
	((has(S) ? void(r[i++] = S) : void()), ...);
	(void)n;
	return std::pair{r, n};
}
inline constexpr auto first_aliases = alias_rows(std::make_index_sequence<es::scope_row_count>{}, false);
inline constexpr auto second_aliases = alias_rows(std::make_index_sequence<es::scope_row_count>{}, true);

// Every key of an effect block, and the extra keys of a block that has more. The shared keys are
// expanded straight into each block's table: gathered first into one tuple of them all, they cost
// far more to compile than the tables themselves.
template<typename R, size_t... V, size_t... S, size_t... A, size_t... B, size_t... K, size_t... U, typename... Extra>
constexpr auto build_effect_block(std::index_sequence<V...>, std::index_sequence<S...>, std::index_sequence<A...>,
	std::index_sequence<B...>, std::index_sequence<K...>, std::index_sequence<U...>, Extra const&... extra) {
	return make_block<R, effect_building_context>(
		parsers::typed_value<kw::effect_value_keys[V].read, value_key_handlers<V>>(kw::effect_value_keys[V].key)...,
		parsers::value<&set_chance>("chance"),
		parsers::group_reader<&scope_handler<S>>(es::scope_rows[S].key)...,
		parsers::group<&compile_effect_scope_random>("random"),
		parsers::group<&compile_effect_scope_random_by_modifier>("random_by_modifier"),
		parsers::group<&compile_effect_scope_random_list>("random_list"), parsers::group_reader<&limit_handler>("limit"),
		parsers::any_value<&by_name_value>(), parsers::any_group<&by_name_group>(),
		parsers::group_reader<&scope_handler<first_aliases.first[A]>>(es::scope_rows[first_aliases.first[A]].alias)...,
		parsers::group_reader<&scope_handler<second_aliases.first[B]>>(es::scope_rows[second_aliases.first[B]].alias2)...,
		std::get<K>(kw::block_keys)...,
		// Inline events: an event block compiled where the effect writes it.
		parsers::group<&compile_effect_lambda_country_event>("lambda_country_event"),
		parsers::group<&compile_effect_lambda_province_event>("lambda_province_event"),
		parsers::group_reader<&block_key_not_compiled<unhandled[U]>>(kw::effect_block_keys[unhandled[U]])..., extra...);
}

template<typename R, typename... Extra>
constexpr auto effect_block_with(Extra const&... extra) {
	return build_effect_block<R>(std::make_index_sequence<kw::effect_value_key_count>{},
		std::make_index_sequence<es::scope_row_count>{}, std::make_index_sequence<first_aliases.second>{},
		std::make_index_sequence<second_aliases.second>{},
		std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(kw::block_keys)>>>{},
		std::make_index_sequence<unhandled.size()>{}, extra...);
}

// ---- the option's and the random body's own keys ----

void set_ai_chance(event_option& o, token_generator& gen, error_handler& err, int32_t, effect_building_context& context) {
	o.ai_chance = make_effect_value_modifier(gen, err, context);
}
void set_chance_modifier(random_effect_body& b, token_generator& gen, error_handler& err, int32_t, effect_building_context& context) {
	b.chance_modifier = make_effect_value_modifier(gen, err, context);
}

inline constexpr auto effect_block = effect_block_with<effect_body>();
inline constexpr auto random_body_block = effect_block_with<random_effect_body>(parsers::group_reader<&set_chance_modifier>("chance"));
inline constexpr auto option_block = effect_block_with<event_option>(parsers::value<&set_event_option_name>("name"),
	parsers::group_reader<&set_ai_chance>("ai_chance"));

static_assert(effect_block.values.size() == 102 && effect_block.groups.size() == 84);

// ---- random_list ----

struct random_list_sum {
	int64_t sum = 0;
};

void random_list_member(random_list_sum& s, std::string_view key, token_generator& gen, error_handler& err, int32_t line,
	effect_building_context& context) {
	int32_t const written = parse_int(key, line, err);
	// A chance word holds 0 to 65535; anything else is stored at the nearer end, and said.
	int32_t const chance = written < 0 ? 0 : written > 0xFFFF ? 0xFFFF : written;
	if(chance != written) {
		err.error(make_report("random_list chance ", report::name, " is stored as ", std::string_view(std::to_string(chance)), " (",
					  report::file, ", line ", report::line, ")\n"),
			key, line);
	}
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(chance));
	saved_slots const saved{context};
	size_t const start = open_scope(effect::generic_scope | effect::scope_has_limit, context);
	(void)parse_effect_body(gen, err, context);
	close_scope(start, context);
	s.sum += chance;
}
inline constexpr auto random_list_block = make_block<random_list_sum, effect_building_context>(
	parsers::any_group<&random_list_member>());

random_effect_body parse_random_effect_body(token_generator& gen, error_handler& err, effect_building_context& context) {
	return parse_block(random_body_block, gen, err, context);
}

// The members of a random_list: number = { effects }, each after its chance word in its own
// generic scope. Returns the sum of the chances.
int64_t parse_random_list_body(token_generator& gen, error_handler& err, effect_building_context& context) {
	return parse_block(random_list_block, gen, err, context).sum;
}

void compile_effect_scope_random(token_generator& gen, error_handler& err, effect_building_context& context) {
	saved_slots const saved{context};
	size_t const start = open_scope(effect::random_scope | effect::scope_has_limit, context);
	context.compiled_effect.push_back(0);
	auto const body = parse_effect_body(gen, err, context);
	close_scope(start, context);
	context.compiled_effect[start + 3] = uint16_t(body.chance);
}

void compile_effect_scope_random_by_modifier(token_generator& gen, error_handler& err, effect_building_context& context) {
	saved_slots const saved{context};
	size_t const start = open_scope(effect::random_by_modifier_scope | effect::scope_has_limit, context);
	context.compiled_effect.push_back(0);
	auto const body = parse_random_effect_body(gen, err, context);
	close_scope(start, context);
	// Without a chance block the word names no value modifier (0xFFFF); the scope never runs.
	context.compiled_effect[start + 3] = uint16_t(body.chance_modifier.value - 1);
}

void compile_effect_scope_random_list(token_generator& gen, error_handler& err, effect_building_context& context) {
	auto& w = context.compiled_effect;
	size_t const start = w.size();
	w.push_back(effect::random_list_scope);
	w.push_back(0);
	w.push_back(0);
	int64_t const sum = parse_random_list_body(gen, err, context);
	close_scope(start, context);
	// The total is never 0 (the draw divides by it) and fits its word.
	if(sum > 0xFFFF) {
		err.error(make_report("random_list chances add up to ", report::name, ", which is stored as 65535 (", report::file, ", line ",
					  report::line, ")\n"),
			std::to_string(sum), gen.current_line);
	}
	w[start + 2] = uint16_t(sum < 1 ? 1 : sum > 0xFFFF ? 0xFFFF : sum);
}

// A block whose key is no scope keyword: a state definition, a region, a pop type, a province
// number or a tag; anything else is reported and skipped.
void compile_effect_scope_by_name(std::string_view key, token_generator& gen, error_handler& err, effect_building_context& context) {
	auto const& outer = context.outer;
	auto const named = [&](uint16_t c, uint16_t parameter, slot_contents members) {
		saved_slots const saved{context};
		size_t const start = open_scope(c | effect::scope_has_limit, context);
		context.compiled_effect.push_back(parameter);
		context.main_slot = members;
		(void)parse_effect_body(gen, err, context);
		close_scope(start, context);
	};
	auto const skip = [&](auto const& form, std::string_view name) {
		gen.discard_group();
		err.error(form, name, 0);
	};
	if(auto const* s = outer.map_of_state_names.find(key))
		return named(effect::region_scope, s->value, slot_contents::province);
	if(auto const* r = outer.map_of_region_names.find(key))
		return named(effect::region_proper_scope, r->value, slot_contents::province);
	if(auto const* p = outer.map_of_poptypes.find(key)) {
		switch(context.main_slot) {
		case slot_contents::nation:
			return named(effect::pop_type_scope_nation, p->value, slot_contents::pop);
		case slot_contents::state:
			return named(effect::pop_type_scope_state, p->value, slot_contents::pop);
		case slot_contents::province:
			return named(effect::pop_type_scope_province, p->value, slot_contents::pop);
		default:
			return skip(make_report("pop type effect scope used in an incorrect scope type (", report::file, ")\n"), "");
		}
	}
	if(is_integer(key.data(), key.data() + key.size())) {
		auto const n = parse_int(key, gen.current_line, err);
		if(auto const p = kw::province_of_number(n, outer))
			return named(effect::integer_scope, *p, slot_contents::province);
		return skip(make_report("Invalid province id used as an effect scope (", report::file, ")\n"), "");
	}
	if(key.size() == 3) {
		if(auto const t = kw::resolve_name(kw::names::tags, key, outer))
			return named(effect::tag_scope, *t, slot_contents::nation);
		return skip(make_report("Invalid tag ", report::name, " used as an effect scope (", report::file, ")\n"), key);
	}
	skip(make_report("unknown effect scope ", report::name, " (", report::file, ")\n"), key);
}

// The name of an event option: its text key.
void set_event_option_name(event_option& option, association_type, std::string_view text, error_handler&, int32_t,
	effect_building_context& context) {
	if(!context.outer.checking_only)
		option.name = context.outer.state.add_key_win1252(text);
}

} // namespace

effect_body parse_effect_body(token_generator& gen, error_handler& err, effect_building_context& context) {
	return parse_block(effect_block, gen, err, context);
}

event_option parse_event_option(token_generator& gen, error_handler& err, effect_building_context& context) {
	return parse_block(option_block, gen, err, context);
}

void compile_effect_scope_hidden_tooltip(token_generator& gen, error_handler& err, effect_building_context& context) {
	compile_scope(es::scope_rows[2], gen, err, context);
}

} // namespace parsers
