// Goods groups and goods of common/goods.txt, and commodity amount blocks.
#include <array>

#include "core/state.hpp"
#include "parsing/definitions/colours.hpp"
#include "scenario/economy/economy.hpp"

namespace parsers {
namespace {

// Handed to make_good for the goods of one group block; the group is written into the rows made
// there. The default military_goods stays in force when the block's name is not a known group.
struct goods_group_context {
	commodity_group group = commodity_group::military_goods;
	scenario_building_context& outer_context;
};
struct good_context {
	dcon::commodity_id id; // commodity 1 once the block has turned out to be the money good
	scenario_building_context& outer_context;
};

// Declared ahead because goods_file below takes its address as a template argument, while its body
// needs goods_group_block, which is defined after make_good.
void make_goods_group(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

void parse_good(token_generator& gen, error_handler& err, good_context& context);

void commodity_amount(std::vector<float>& amounts, std::string_view name, association_type, float amount, error_handler& err,
	int32_t line, scenario_building_context& context);

// make_goods_group casts the index of the matching name to commodity_group, so the order must
// follow that enum: "industrial_goods" at index 2 becomes commodity_group(2).
constexpr std::array<std::string_view, 5> group_names = {
	"military_goods", "raw_material_goods", "industrial_goods", "consumer_goods", "industrial_and_consumer_goods"};

constexpr auto unknown_goods_category = make_report("Unknown goods category ", report::name, " found in ", report::file, "\n");
constexpr auto unknown_commodity = make_report("Unknown commodity ", report::name, " in file ", report::file, " line ",
	report::line, "\n");
constexpr auto too_many_commodities = make_report("Too many commodities: ", report::name, " was not created (",
	report::file, " line ", report::line, ")\n");

// Commodity ids are 8 bits wide; the container holds this many.
constexpr uint32_t commodity_capacity = 126;

sys::state& state_of(good_context& c) {
	return c.outer_context.state;
}

void set_good_color(good_context& c, uint32_t colour) {
	state_of(c).container.commodity.color[c.id] = colour;
}
void set_good_cost(good_context& c, float v) {
	state_of(c).container.commodity.cost[c.id] = v;
}
void set_good_overseas_penalty(good_context& c, bool v) {
	state_of(c).container.commodity.overseas_penalty.set(c.id, v);
}
void set_good_available_from_start(good_context& c, bool v) {
	state_of(c).container.commodity.is_available_from_start.set(c.id, v);
}

// The first good marked as money moves into the reserved commodity 1; later ones only get the flag.
void set_good_money(good_context& c, bool v) {
	if(!v)
		return;
	auto& ctx = c.outer_context;
	auto& goods = ctx.state.container.commodity;
	if(ctx.money_good_found) {
		goods.money_rgo.set(c.id, true);
		return;
	}
	// The copy relies on c.id being the newest row, since pop_back_commodity removes the last one;
	// make_good creates the row right before it reads the block. Row 1 must exist before the first
	// good is made. With rows 1 to 4 present, the money good is made as 5, copied to 1 and
	// removed, and the next good becomes 5 again.
	dcon::commodity_id const money{uint8_t(1)};
	goods.color[money] = goods.color[c.id];
	goods.cost[money] = goods.cost[c.id];
	goods.commodity_group[money] = goods.commodity_group[c.id];
	goods.name[money] = goods.name[c.id];
	goods.is_available_from_start.set(money, goods.is_available_from_start.get(c.id));
	goods.money_rgo.set(money, true);
	// make_good registered the name before reading the block, so it still points to the row about
	// to be removed and has to be redirected.
	for(auto& entry : ctx.map_of_commodity_names) {
		if(entry.second == c.id) {
			entry.second = money;
			break;
		}
	}
	// Later keys of this block and finish_good write through c.id, so it must leave the old row,
	// which is gone after the pop.
	c.id = money;
	ctx.state.container.pop_back_commodity();
	ctx.money_good_found = true;
}

void finish_good(good_context& c) {
	auto& ctx = c.outer_context;
	// The icon follows the order of goods in the file, not their ids: the money good keeps its
	// place in the count although it sits in row 1. Goods refused by make_good are not counted.
	++ctx.number_of_commodities_seen;
	ctx.state.container.commodity.icon[c.id] = uint8_t(ctx.number_of_commodities_seen);
}

inline constexpr auto good_block = make_block<no_result, good_context>(
	group<&parse_color<good_context>, &set_good_color>("color"),
	value<&set_good_cost>("cost"),
	value<&set_good_money>("money"),
	value<&set_good_overseas_penalty>("overseas_penalty"),
	value<&set_good_available_from_start>("available_from_start"),
	ignore_value("tradeable"),
	finish<&finish_good>());

void make_good(goods_group_context& g, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& ctx = g.outer_context;
	auto& container = ctx.state.container;
	if(container.commodity_size() >= commodity_capacity) {
		err.error(too_many_commodities, name, line);
		// The block has to be skipped, or its contents would be taken for further goods of the
		// group.
		gen.discard_group();
		return;
	}
	auto const id = container.create_commodity();
	container.commodity.name[id] = ctx.state.add_key_win1252(name);
	container.commodity.commodity_group[id] = uint8_t(g.group);
	// Set before the block is read, so that available_from_start = no can still override it.
	container.commodity.is_available_from_start.set(id, true);
	// Must precede parse_good, because set_good_money looks for this entry. A repeated name gets a
	// new row and the map then leads to the newer one.
	ctx.map_of_commodity_names.insert_or_assign(name, id);
	good_context inner{id, ctx};
	parse_good(gen, err, inner);
}

inline constexpr auto goods_group_block = make_block<no_result, goods_group_context>(any_group<&make_good>());

inline constexpr auto goods_file = make_block<no_result, scenario_building_context>(any_group<&make_goods_group>());

inline constexpr auto commodity_amounts_block = make_block<std::vector<float>, scenario_building_context>(
	any_value<&commodity_amount, &parse_float>());

void parse_good(token_generator& gen, error_handler& err, good_context& context) {
	(void)parse_block(good_block, gen, err, context);
}

void parse_goods_group(token_generator& gen, error_handler& err, goods_group_context& context) {
	(void)parse_block(goods_group_block, gen, err, context);
}

void make_goods_group(std::string_view name, token_generator& gen, error_handler& err, int32_t, scenario_building_context& context) {
	goods_group_context g{commodity_group::military_goods, context};
	size_t i = 0;
	while(i < group_names.size() && group_names[i] != name)
		++i;
	if(i < group_names.size())
		g.group = commodity_group(i);
	else
		err.error(unknown_goods_category, name, 0);
	// The block is read even after an unknown category, so its goods still exist and can be found
	// by name.
	parse_goods_group(gen, err, g);
}

} // namespace

void parse_goods_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(goods_file, gen, err, context);
}

namespace {

void commodity_amount(std::vector<float>& amounts, std::string_view name, association_type, float amount, error_handler& err,
	int32_t line, scenario_building_context& context) {
	auto const* id = context.map_of_commodity_names.find(name);
	if(!id) {
		err.error(unknown_commodity, name, line);
		return;
	}
	// An id's index is its value minus one, so a size equal to the value is just enough: id 5
	// needs five entries and writes to index 4. Goods skipped on the way get 0, and a good named
	// twice keeps its last amount.
	if(amounts.size() < id->value)
		amounts.resize(id->value, 0.0f);
	amounts[id->index()] = amount;
}

} // namespace

// Goods must be read first, since names are looked up in the map that make_good fills.
std::vector<float> parse_commodity_amounts(token_generator& gen, error_handler& err, scenario_building_context& context) {
	auto amounts = parse_block(commodity_amounts_block, gen, err, context);
	// Pads the list to one entry per commodity: with 48 goods and 10 as the highest id named, it
	// grows from 10 entries to 48.
	amounts.resize(context.state.container.commodity_size(), 0.0f);
	return amounts;
}

} // namespace parsers
