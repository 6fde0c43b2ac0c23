// national_focus.txt: focus categories and their focuses, with the focus block's own keys.
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/politics/politics_support.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

// One category group of national_focus.txt: its code (0 for an unknown group name) and the focus
// made last in it.
struct national_focus_context {
	// Held by reference: the handlers reach the scenario state and the name maps through it, so a
	// context must not outlive the builder it was made from.
	scenario_building_context& outer_context;
	// The handlers of a focus block write to the row this names. make_national_focus therefore
	// sets it before the block is parsed; until the group's first focus it names no row.
	dcon::national_focus_id id;
	// Copied into the type of each focus row made in the group.
	uint8_t category = 0;
};

// Declared ahead of their bodies because the block tables below take the two make functions as
// template arguments.
void make_national_focus_group(scenario_building_context& context, std::string_view name, token_generator& gen,
	error_handler& err, int32_t line);
void parse_focus_group(token_generator& gen, error_handler& err, national_focus_context& context);
void make_national_focus(national_focus_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);

// Category codes are positions here plus one; 0 is an unknown group name.
inline constexpr std::array<std::string_view, 24> focus_category_names = {"rail_focus", "immigration_focus", "diplomatic_focus",
	"promotion_focus", "production_focus", "party_loyalty_focus", "policy_focus", "tier_1_focus", "tier_2_focus",
	"tier_3_focus", "tier_4_focus", "tier_5_focus", "tier_6_focus", "tier_7_focus", "tier_8_focus", "building_focus",
	"population_focus", "heavy_industry_focus", "consumer_goods_focus", "military_goods_focus",
	"immigration_colonization_focus", "small_promotion_focus", "large_promotion_focus", "massive_promotion_focus"};

// What a focus block gives besides the row's own fields: its modifier values and icon.
struct focus_block_values : modifier_base { };

// The column entries of the block table use this to get from a context to the rows that hold their
// columns.
auto& focus_rows(national_focus_context& context) {
	return context.outer_context.state.container.national_focus;
}

auto const& ideologies_of(national_focus_context& context) {
	return context.outer_context.map_of_ideologies;
}
constexpr auto invalid_ideology = make_report("Invalid ideology ", report::name, " (", report::file, " line ", report::line, ")\n");
using fk = dcon::detail::national_focus_kind;

// One focus is kept for the whole scenario. A "no" changes nothing, so it can't clear a focus
// marked earlier, and of several marked with "yes" the last one read stays.
void read_focus_has_flashpoint(focus_block_values&, bool value, national_focus_context& context) {
	if(value)
		context.outer_context.state.national_definitions.flashpoint_focus = context.id;
}
// Stored once for the scenario and not in the focus row, whether or not the same block has
// has_flashpoint. The last value read stays.
void read_focus_flashpoint_tension(focus_block_values&, float value, national_focus_context& context) {
	context.outer_context.state.national_definitions.flashpoint_amount = value;
}
// Any other key names a pop type to promote or, failing that, a commodity to produce.
void read_focus_pop_or_commodity(focus_block_values&, std::string_view key, association_type, float value, error_handler& err,
	int32_t line, national_focus_context& context) {
	static constexpr auto form = make_report("Invalid pop type / commodity ", report::name, " (", report::file, " line ",
		report::line, ")\n");
	auto& ctx = context.outer_context;
	auto& rows = focus_rows(context);
	// Pop types are tried first, so a name found in both maps counts as a promotion.
	if(auto const* pop_type = ctx.map_of_poptypes.find(key)) {
		// A focus has room for one promotion: a second pop type in the same block replaces both
		// the type and the amount of the first.
		rows.promotion_type[context.id] = *pop_type;
		rows.promotion_amount[context.id] = value;
	} else if(auto const* commodity = ctx.map_of_commodity_names.find(key)) {
		// Keyed by commodity; goods may have been added since the array was sized.
		if(rows.production_focus.key_count() < ctx.state.container.commodity_size())
			rows.production_focus.set_key_count(ctx.state.container.commodity_size());
		// Each commodity has its own cell in the focus row, so one focus can list several goods.
		// The same one given twice keeps the later value.
		rows.production_focus.get(context.id, *commodity) = value;
	} else {
		// An unknown key is reported with its line and the row is left as it was.
		err.error(form, key, line);
	}
}

// A focus limit is tested with a province in the main slot and the nation in this slot.
inline constexpr auto national_focus_block = make_modifier_block<focus_block_values, national_focus_context>(
	group_column<&read_condition<slot::province, slot::nation, slot::empty, national_focus_context>, &focus_rows, &fk::limit>(
		"limit"),
	column_lookup<&focus_rows, &fk::ideology, &ideologies_of, &invalid_ideology>("ideology"),
	column<&focus_rows, &fk::loyalty_value>("loyalty_value"), column<&focus_rows, &fk::railroads>("railroads"),
	value<&read_focus_has_flashpoint>("has_flashpoint"), value<&read_focus_flashpoint_tension>("flashpoint_tension"),
	ignore_value("own_provinces"), ignore_value("outliner_show_as_percent"), any_value<&read_focus_pop_or_commodity>());

// Results leave in two ways: limit, ideology, promotion and the like go straight into the row of
// context.id, while the modifier values and the icon come back in the returned struct for the
// caller to store.
focus_block_values parse_national_focus(token_generator& gen, error_handler& err, national_focus_context& context) {
	return parse_block(national_focus_block, gen, err, context);
}

// The keys inside a category group aren't fixed: a key followed by a block is taken as a focus,
// and the key is its name.
inline constexpr auto focus_group_block = make_block<no_result, national_focus_context>(any_group<&make_national_focus>());

inline constexpr auto national_focus_file_block = make_block<no_result, scenario_building_context>(
	any_group<&make_national_focus_group>());

// Handles one category group. The code worked out here reaches the focus rows through the context
// that is shared by all focuses of the group.
void make_national_focus_group(scenario_building_context& context, std::string_view name, token_generator& gen,
	error_handler& err, int32_t) {
	static constexpr auto unknown = make_report("Unknown national focus group name ", report::name, " (", report::file, ")\n");
	// For example, "rail_focus" is at position 0 and gives code 1, "diplomatic_focus" is at
	// position 2 and gives 3, and an unknown name gives -1 and so code 0.
	auto const code = find_name_ci(focus_category_names, name);
	// An unknown group is reported but still read, so its focuses exist with type 0 and can be
	// found by name. The report's form has no line field, hence the plain 0.
	if(code < 0)
		err.error(unknown, name, 0);
	national_focus_context group{context, dcon::national_focus_id{}, uint8_t(code + 1)};
	parse_focus_group(gen, err, group);
}

void parse_focus_group(token_generator& gen, error_handler& err, national_focus_context& context) {
	parse_block(focus_group_block, gen, err, context);
}

// The order matters here: the row is created, its id goes into the context, the block is parsed
// into that row, and only then is the modifier made from what the block gave.
void make_national_focus(national_focus_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& ctx = context.outer_context;
	auto& state = ctx.state;
	auto& container = state.container;
	// With no room left, the block still has to be consumed; otherwise its contents would be read
	// as further entries of the category group.
	if(!has_room_for(err, container.national_focus_size(), container.national_focus.capacity, "national focuses", name, line)) {
		gen.discard_group();
		return;
	}
	// The same text key serves as the focus's name and, further down, as the name of its modifier.
	auto const key = state.add_key_win1252(name);
	auto const id = container.create_national_focus();
	container.national_focus.name[id] = key;
	container.national_focus.type[id] = context.category;
	context.id = id;
	auto const values = parse_national_focus(gen, err, context);
	// Stored apart from the modifier, because a focus without modifier values gets no modifier but
	// can still have an icon.
	container.national_focus.icon[id] = values.icon;
	// A focus that only sets, say, railroads has both counts at 0 and leaves its modifier column
	// untouched. One value of either kind is enough to make the modifier.
	if(values.national_count > 0 || values.province_count > 0)
		container.national_focus.modifier[id] = make_definition_modifier(key, values, modifier_storage::both_lists, err, line, ctx);
	// A repeated name still creates a second row; the map then leads to the later one, and the
	// earlier row stays in the container.
	ctx.map_of_national_focuses.insert_or_assign(name, id);
}

} // namespace

// Reading goes down three levels: the file's groups, the focuses in each group, then the keys of
// each focus.
void parse_national_focus_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(national_focus_file_block, gen, err, context);
}

} // namespace parsers
