// Commodity set blocks of unit types: up to eight (commodity, amount) pairs in line order.
#include "core/state.hpp"
#include "scenario/economy/economy.hpp"

namespace parsers {
namespace {

// Collects one block of commodity names and amounts into a fixed-size set: each key is looked up
// among the goods already named in the scenario context, and count says both how many slots are
// filled and which comes next.
void read_commodity_set_entry(commodity_set_block& block, std::string_view name, association_type, float amount,
	error_handler& err, int32_t line, scenario_building_context& context);

constexpr auto unknown_commodity = make_report("Unknown commodity ", report::name, " in file ", report::file, " line ",
	report::line, "\n");
constexpr auto too_many_items = make_report("Too many items in a commodity set, in file ", report::file, " line ", report::line, "\n");

inline constexpr auto commodity_set_entries = make_block<commodity_set_block, scenario_building_context>(
	any_value<&read_commodity_set_entry, &parse_float>());

void read_commodity_set_entry(commodity_set_block& block, std::string_view name, association_type, float amount,
	error_handler& err, int32_t line, scenario_building_context& context) {
	auto const* id = context.map_of_commodity_names.find(name);
	if(!id) {
		err.error(unknown_commodity, name, line);
		return;
	}
	// The name is checked first, so an unknown good uses up no slot. Once the set is full, count
	// stays put and each further known good is reported.
	if(block.count >= int32_t(economy::commodity_set::set_size)) {
		err.error(too_many_items, name, line);
		return;
	}
	// A good named twice takes two slots; its amounts aren't added up.
	block.set.commodity_amounts[block.count] = amount;
	block.set.commodity_type[block.count] = id->value;
	++block.count;
}

} // namespace

commodity_set_block parse_commodity_set(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(commodity_set_entries, gen, err, context);
}

} // namespace parsers
