// The condition block parsers, built on the one block frame from the key tables: the value keys
// and their readers, the scope keys, the fallbacks for keys that name a scope or a definition.
#include "script/trigger/parser.hpp"

#include <string>
#include <utility>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/trigger/arguments.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/keyword_rows.hpp"
#include "script/trigger/keywords.hpp"
#include "script/trigger/handlers.hpp"
#include "script/trigger/scopes.hpp"
#include "script/trigger/vocabulary.hpp"

namespace parsers {

namespace {

// A block whose key is no scope keyword: a state definition, a region, a province number or a tag.
void compile_trigger_scope_by_name(std::string_view key, token_generator& gen, error_handler& err,
	trigger_building_context& context);

// The handlers of the scripted trigger parameter keys.
void stored_trigger_main_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context);
void stored_trigger_this_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context);
void stored_trigger_from_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context);

using trigger::slot_contents;
namespace kw = trigger::keywords;
namespace sc = trigger::scopes;

// `factor` and `base` inside a condition block: the number goes to the context, no word is written.
void compile_trigger_factor(float value, trigger_building_context& context) {
	context.current_factor = value;
}

template<size_t I>
constexpr kw::value_key vocabulary_entry = kw::condition_value_keys[I];

template<size_t I, typename V>
void value_handler(trigger_body&, association_type a, V value, error_handler& err, int32_t line, trigger_building_context& context) {
	constexpr auto entry = vocabulary_entry<I>;
	constexpr size_t row = kw::row_of(entry.handler);
	static_assert(entry.handler == "factor" || entry.handler == "test" || row < kw::keyword_row_count,
		"every value key reaches a row of the keyword table or a handler");
	if constexpr(entry.handler == "factor") {
		compile_trigger_factor(value, context);
	} else if constexpr(entry.handler == "test") {
		compile_trigger_test(a, value, err, line, context);
	} else {
		kw::keyword_value v;
		if constexpr(entry.read == kw::reader::integer_or_yes_no) {
			bool const no = is_fixed_token_ci(value, "no");
			v.yes = is_fixed_token_ci(value, "yes");
			v.integer = v.yes ? 1 : no ? 0 : parse_int(value, line, err);
		} else if constexpr(std::is_same_v<V, bool>) {
			v.yes = value;
			v.integer = value ? 1 : 0;
		} else if constexpr(std::is_same_v<V, float>) {
			v.number = value;
		} else if constexpr(std::is_same_v<V, int32_t>) {
			v.integer = value;
		} else {
			v.text = value;
			v.yes = is_yes_text(value);
		}
		kw::compile_keyword(kw::keyword_rows[row], a, v, err, line, context);
	}
}

// The value key of row I, its handler instantiated for the type its reader names.
template<size_t I>
struct value_key_handlers {
	template<typename V>
	static constexpr auto handler = &value_handler<I, V>;
};

// ---- scopes ----

void write_scope(uint16_t code_word, int32_t parameter, slot_contents members, token_generator& gen, error_handler& err,
	trigger_building_context& context) {
	auto& w = context.compiled_trigger;
	size_t const start = w.size();
	w.push_back(code_word);
	w.push_back(0);
	if(parameter >= 0)
		w.push_back(uint16_t(parameter));
	auto const old_main = context.main_slot;
	context.main_slot = members;
	(void)parse_trigger_body(gen, err, context);
	context.main_slot = old_main;
	context.close_scope(start);
}

void compile_scope(sc::scope_row const& r, token_generator& gen, error_handler& err, trigger_building_context& context) {
	slot_contents picker = context.main_slot;
	if(r.how == sc::special::by_this_slot)
		picker = context.this_slot;
	else if(r.how == sc::special::by_from_slot)
		picker = context.from_slot;
	int16_t code = r.codes.of(picker);
	if(r.how == sc::special::from_is_rebel && context.from_slot != slot_contents::rebel)
		code = -1;
	if(code < 0) {
		gen.discard_group();
		err.error(make_report(r.message_text, trigger::slot_contents_name(context.main_slot), " (", report::file, ")\n"), "", 0);
		return;
	}
	uint16_t word = uint16_t(code);
	if(r.any && code != trigger::scope_code::generic_scope)
		word |= trigger::is_existence_scope;
	slot_contents members = context.main_slot;
	if(r.how == sc::special::by_this_slot || r.how == sc::special::by_from_slot)
		members = picker;
	else if(auto const m = r.members.of(context.main_slot); m >= 0)
		members = slot_contents(m);
	write_scope(word, -1, members, gen, err, context);
}

template<size_t I>
void scope_handler(trigger_body&, token_generator& gen, error_handler& err, int32_t, trigger_building_context& context) {
	compile_scope(sc::scope_rows[I], gen, err, context);
}

void by_name_group(trigger_body&, std::string_view key, token_generator& gen, error_handler& err, int32_t,
	trigger_building_context& context) {
	compile_trigger_scope_by_name(key, gen, err, context);
}

// The scope rows that carry an alias, by index.
template<size_t... S>
constexpr auto alias_rows(std::index_sequence<S...>) {
	constexpr size_t n = ((sc::scope_rows[S].alias.empty() ? 0 : 1) + ... + 0);
	std::array<size_t, n> r{};
	size_t i = 0;
	((sc::scope_rows[S].alias.empty() ? void() : void(r[i++] = S)), ...);
	return r;
}
inline constexpr auto aliased = alias_rows(std::make_index_sequence<sc::scope_row_count>{});

template<size_t... A>
constexpr auto alias_sequence(std::index_sequence<A...>) {
	return std::index_sequence<aliased[A]...>{};
}

// Every key of a condition block, and the extra keys of a block that has more.
template<size_t... V, size_t... S, size_t... A, typename... Extra>
constexpr auto build_block(std::index_sequence<V...>, std::index_sequence<S...>, std::index_sequence<A...>, Extra const&... extra) {
	return make_block<trigger_body, trigger_building_context>(
		parsers::typed_value<vocabulary_entry<V>.read, value_key_handlers<V>>(vocabulary_entry<V>.key)...,
		parsers::group_reader<&scope_handler<S>>(sc::scope_rows[S].key)...,
		parsers::group_reader<&scope_handler<A>>(sc::scope_rows[A].alias)...,
		parsers::group<&parse_relation_arguments, &compile_trigger_diplomatic_influence>("diplomatic_influence"),
		parsers::group<&parse_relation_arguments, &compile_trigger_relation>("relation"),
		parsers::group<&parse_upper_house_arguments, &compile_trigger_upper_house>("upper_house"),
		parsers::group<&parse_party_loyalty_arguments, &compile_trigger_party_loyalty>("party_loyalty"),
		parsers::group<&parse_check_variable_arguments, &compile_trigger_check_variable>("check_variable"),
		parsers::group<&parse_work_available_arguments, &compile_trigger_work_available>("work_available"),
		parsers::group<&parse_unemployment_by_type_arguments, &compile_trigger_unemployment_by_type>("unemployment_by_type"),
		parsers::group<&parse_unemployment_by_type_arguments, &compile_trigger_pop_unemployment>("pop_unemployment"),
		parsers::group<&parse_can_build_in_province_arguments, &compile_trigger_can_build_in_province>("can_build_in_province"),
		parsers::group<&parse_can_build_in_capital_arguments, &compile_trigger_can_build_railway_in_capital>(
			"can_build_railway_in_capital"),
		parsers::group<&parse_can_build_in_capital_arguments, &compile_trigger_can_build_fort_in_capital>("can_build_fort_in_capital"),
		parsers::group<&parse_trigger_and_scope>("and"), parsers::any_value<&compile_trigger_by_name>(),
		parsers::any_group<&by_name_group>(), extra...);
}

template<typename... Extra>
constexpr auto condition_block_with(Extra const&... extra) {
	return build_block(std::make_index_sequence<kw::condition_value_key_count>{}, std::make_index_sequence<sc::scope_row_count>{},
		alias_sequence(std::make_index_sequence<aliased.size()>{}), extra...);
}

inline constexpr auto condition_block = condition_block_with();
inline constexpr auto scripted_block = condition_block_with(parsers::value<&stored_trigger_main_parameter>("main_parameter"),
	parsers::value<&stored_trigger_this_parameter>("this_parameter"),
	parsers::value<&stored_trigger_from_parameter>("from_parameter"));

static_assert(condition_block.values.size() == 225 && condition_block.groups.size() == 51);

// ---- scripted trigger parameters ----

void set_parameter(slot_contents trigger_building_context::*slot, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context) {
	if(context.compiled_trigger.size() > 2) {
		err.error(make_report("parameters for a scripted trigger must be given first (", report::file, ", line ", report::line, ")\n"),
			"", line);
		return;
	}
	struct kind_word {
		char const* word;
		slot_contents kind;
	};
	static constexpr kind_word words[] = {{"nation", slot_contents::nation}, {"country", slot_contents::nation},
		{"state", slot_contents::state}, {"province", slot_contents::province}, {"pop", slot_contents::pop},
		{"rebel", slot_contents::rebel}, {"none", slot_contents::empty}};
	for(auto const& w : words) {
		if(equals_lower_ci(value, w.word)) {
			context.*slot = w.kind;
			return;
		}
	}
	err.error(make_report("unknown parameter type ", report::name, " defined for a scripted trigger (", report::file, ", line ",
				  report::line, ")\n"),
		value, line);
}

void stored_trigger_main_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context) {
	set_parameter(&trigger_building_context::main_slot, value, err, line, context);
}
void stored_trigger_this_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context) {
	set_parameter(&trigger_building_context::this_slot, value, err, line, context);
}
void stored_trigger_from_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context) {
	set_parameter(&trigger_building_context::from_slot, value, err, line, context);
}

} // namespace

trigger_body parse_trigger_body(token_generator& gen, error_handler& err, trigger_building_context& context) {
	return parse_block(condition_block, gen, err, context);
}

trigger_body parse_scripted_trigger_body(token_generator& gen, error_handler& err, trigger_building_context& context) {
	return parse_block(scripted_block, gen, err, context);
}

namespace {

void compile_trigger_scope_by_name(std::string_view key, token_generator& gen, error_handler& err, trigger_building_context& context) {
	auto const& outer = context.outer;
	if(auto const* s = outer.map_of_state_names.find(key)) {
		write_scope(trigger::scope_code::x_provinces_in_variable_region, s->value,
			slot_contents::province, gen, err, context);
		return;
	}
	if(auto const* r = outer.map_of_region_names.find(key)) {
		write_scope(trigger::scope_code::x_provinces_in_variable_region_proper, r->value,
			slot_contents::province, gen, err, context);
		return;
	}
	if(is_integer(key.data(), key.data() + key.size())) {
		auto const n = parse_int(key, gen.current_line, err);
		if(n >= 0 && size_t(n) < outer.original_id_to_prov_id_map.size()) {
			write_scope(trigger::scope_code::integer_scope, outer.original_id_to_prov_id_map[size_t(n)].value,
				slot_contents::province, gen, err, context);
		} else {
			err.error(make_report("integer trigger scope given an invalid province id (", report::file, ")\n"), "", 0);
			context.compiled_trigger.push_back(0);
			gen.discard_group();
		}
		return;
	}
	if(key.size() == 3) {
		if(auto const* t = outer.map_of_national_tags.find(nations::tag_to_identifying_int(key[0], key[1], key[2]))) {
			write_scope(trigger::scope_code::tag_scope, t->value, slot_contents::nation, gen, err, context);
			return;
		}
	}
	gen.discard_group();
	err.error(make_report("unknown scope ", report::name, " introduced in a trigger (", report::file, ")\n"), key, 0);
}

} // namespace

} // namespace parsers
