// The argument block parsers of the block-valued condition keys.
#include "script/trigger/arguments.hpp"

#include "parsing/text/block_parser.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {

// `value` keeps its number and the relation written before it.
template<typename R, typename V>
void set_value(R& r, association_type a, V v, error_handler&, int32_t, trigger_building_context&) {
	// Number and relation are written together, so a repeated `value` replaces both and never
	// mixes two entries. For example, `value > 50` leaves 50 with the relation for >.
	r.value = v;
	r.association = a;
}

using ctx = trigger_building_context;

// `who` is stored as plain text through field, which drops its relation; `value` goes through
// set_value because its relation matters. The template argument int32_t makes the number read as
// an integer.
inline constexpr auto relation_block = make_block<relation_arguments, ctx>(field<&relation_arguments::who>("who"),
	value<&set_value<relation_arguments, int32_t>>("value"));
// Same shape as the relation block, but the number is read as a float. The ideology name is not
// looked up here.
inline constexpr auto upper_house_block = make_block<upper_house_arguments, ctx>(field<&upper_house_arguments::ideology>("ideology"),
	value<&set_value<upper_house_arguments, float>>("value"));
// `province_id` is optional: without it the field keeps its default of 0.
inline constexpr auto party_loyalty_block = make_block<party_loyalty_arguments, ctx>(
	field<&party_loyalty_arguments::ideology>("ideology"), field<&party_loyalty_arguments::province_id>("province_id"),
	value<&set_value<party_loyalty_arguments, float>>("value"));
// `which` accepts whatever text is written; no variable is looked up or created at this stage.
inline constexpr auto check_variable_block = make_block<check_variable_arguments, ctx>(
	field<&check_variable_arguments::which>("which"), value<&set_value<check_variable_arguments, float>>("value"));
// Bound to a member function and not to a field, so that repeated `worker` keys add up instead of
// replacing each other.
inline constexpr auto work_available_block =
	make_block<work_available_arguments, ctx>(value<&work_available_arguments::worker>("worker"));
// `type` stays a name here, unlike `worker` above, which is resolved while the block is read.
inline constexpr auto unemployment_by_type_block = make_block<unemployment_by_type_arguments, ctx>(
	field<&unemployment_by_type_arguments::type>("type"), value<&set_value<unemployment_by_type_arguments, float>>("value"));
// Neither key keeps a relation, as the result has no association field.
inline constexpr auto can_build_in_province_block = make_block<can_build_in_province_arguments, ctx>(
	field<&can_build_in_province_arguments::building>("building"),
	field<&can_build_in_province_arguments::limit_to_world_greatest_level>("limit_to_world_greatest_level"));
// Both keys are flags, so an empty block is valid input for the result and leaves both false.
inline constexpr auto can_build_in_capital_block = make_block<can_build_in_capital_arguments, ctx>(
	field<&can_build_in_capital_arguments::in_whole_capital_state>("in_whole_capital_state"),
	field<&can_build_in_capital_arguments::limit_to_world_greatest_level>("limit_to_world_greatest_level"));

} // namespace

// Resolves each name at once, while the line is still known for the report. A bad name does not
// stop the block: two known names and one unknown give two ids and one error.
void work_available_arguments::worker(association_type, std::string_view name, error_handler& err, int32_t line,
	trigger_building_context& context) {
	if(auto const* id = context.outer.map_of_poptypes.find(name)) {
		// The id itself is copied, so the vector does not depend on the map afterwards.
		workers.push_back(*id);
		return;
	}
	err.error(make_report(report::name, " is not a valid pop type name (", report::file, " line ", report::line, ")\n"), name, line);
}

// The tables above are private to this source, so these functions are the way in for other code.
// Each returns a new structure by value, in which a key that was not written keeps the default
// from the header.
relation_arguments parse_relation_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(relation_block, gen, err, context);
}
upper_house_arguments parse_upper_house_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(upper_house_block, gen, err, context);
}
party_loyalty_arguments parse_party_loyalty_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(party_loyalty_block, gen, err, context);
}
check_variable_arguments parse_check_variable_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(check_variable_block, gen, err, context);
}
// The returned list is empty when no `worker` was given or when none of the names was known, so a
// caller has to expect that case.
work_available_arguments parse_work_available_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(work_available_block, gen, err, context);
}
unemployment_by_type_arguments parse_unemployment_by_type_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(unemployment_by_type_block, gen, err, context);
}
can_build_in_province_arguments parse_can_build_in_province_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(can_build_in_province_block, gen, err, context);
}
can_build_in_capital_arguments parse_can_build_in_capital_arguments(token_generator& gen, error_handler& err, ctx& context) {
	return parse_block(can_build_in_capital_block, gen, err, context);
}

} // namespace parsers
