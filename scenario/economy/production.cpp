// Production types of common/production_types.txt: templates, worker roles, factory, RGO and artisan production.
#include <algorithm>
#include <string>

#include "core/state.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

// Declared ahead because the block tables below take these functions as template arguments, while
// some of their bodies need the tables in turn.
void read_production_pop_type(production_employee& e, std::string_view value, error_handler& err, int32_t line, production_context& context);
void production_type_kind(production_definition& p, std::string_view value, error_handler& err, int32_t line);
void production_type_template(production_definition& p, std::string_view name, error_handler& err, int32_t line, production_context& context);
void set_production_output(production_definition& p, std::string_view name, error_handler& err, int32_t line, production_context& context);
production_employee parse_production_employee(token_generator& gen, error_handler& err, production_context& context);
std::vector<production_employee> parse_production_employees(token_generator& gen, error_handler& err, production_context& context);
production_bonus parse_production_bonus(token_generator& gen, error_handler& err, production_context& context);

void make_production_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, production_context& context);

constexpr auto invalid_pop_type = make_report("Invalid pop type ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_production_type = make_report("Invalid production type ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_template = make_report("Invalid production template ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_commodity_name = make_report("Invalid commodity name ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto unused_factory_type = make_report("Unused factory production type: ", report::name, "\n");
constexpr auto no_output = make_report("No output defined for factory ", report::name, " (", report::file, ")\n");
constexpr auto no_worker_types = make_report("Unable to identify factory worker types from production_types.txt\n");
constexpr auto no_primary_worker = make_report("No primary factory worker!\n");
constexpr auto no_secondary_worker = make_report("No secondary factory worker!\n");
// The name argument brings the count and the closing bracket with it, so seven bonuses on a type
// called x read "Too many factory bonuses (7) for x (file)".
constexpr auto too_many_bonuses = make_report("Too many factory bonuses (", report::name, " (", report::file, ")\n");
constexpr auto too_many_artisan_inputs = make_report("Too many artisan input goods in ", report::name, " (", report::file, ")\n");
constexpr auto too_many_factory_inputs = make_report("Too many factory input goods in ", report::name, " (", report::file, ")\n");
constexpr auto too_many_efficiency_goods = make_report("Too many factory efficiency goods in ", report::name, " (", report::file,
	")\n");

inline constexpr auto employee_block = make_block<production_employee, production_context>(
	value<&read_production_pop_type>("poptype"),
	field<&production_employee::amount>("amount"),
	ignore_value("effect"),
	ignore_value("effect_multiplier"));

// The order of the file is kept and matters: read_template_roles takes entry 0 as the primary
// worker and entry 1 as the secondary one.
void add_employee(std::vector<production_employee>& list, production_employee&& e) {
	list.push_back(e);
}
inline constexpr auto employees_block = make_block<std::vector<production_employee>, production_context>(
	free_group<&parse_production_employee, &add_employee>());

// A bonus condition is tested with the factory's state in the main slot and its nation in this slot.
inline constexpr auto bonus_block = make_block<production_bonus, production_context>(
	group_field<&read_condition<slot::state, slot::nation, slot::empty, production_context>, &production_bonus::trigger>("trigger"),
	field<&production_bonus::value>("value"));

// Adapts parse_commodity_amounts to the production context that the handlers of production_block
// receive. The result has one entry per commodity, with 0 for goods the block does not name.
std::vector<float> amounts_of(token_generator& gen, error_handler& err, production_context& context) {
	return parse_commodity_amounts(gen, err, context.outer_context);
}
// Bonuses are appended, so a type based on a template keeps the template's bonuses in front and
// adds its own after them.
void add_bonus(production_definition& p, production_bonus&& b) {
	p.bonuses.push_back(b);
}

// The template key replaces the whole definition, so it belongs before the other keys of a block:
// values read ahead of it are overwritten by those of the template, while values read after it
// override them.
inline constexpr auto production_block = make_block<production_definition, production_context>(
	group_field<&amounts_of, &production_definition::efficiency_goods>("efficiency"),
	group_field<&amounts_of, &production_definition::input_goods>("input_goods"),
	group_field<&parse_production_employee, &production_definition::owner>("owner"),
	group_field<&parse_production_employees, &production_definition::employees>("employees"),
	group<&parse_production_bonus, &add_bonus>("bonus"),
	field<&production_definition::farm>("farm"),
	field<&production_definition::mine>("mine"),
	field<&production_definition::is_coastal>("is_coastal"),
	field<&production_definition::value>("value"),
	field<&production_definition::workforce, &parse_int>("workforce"),
	value<&production_type_kind>("type"),
	value<&production_type_template>("template"),
	value<&set_production_output>("output_goods"));

inline constexpr auto production_types_file = make_block<no_result, production_context>(any_group<&make_production_type>());

void store_factory_production(std::string_view name, production_definition const& p, error_handler& err, production_context& ctx) {
	auto& container = ctx.outer_context.state.container;
	// This function creates no factory types. It fills the row already registered under the name,
	// and a type without such a row gets a warning and is dropped.
	auto const* found = ctx.outer_context.map_of_production_types.find(name);
	if(!found) {
		err.warning(unused_factory_type, name, 0);
		return;
	}
	auto const f = *found;
	uint32_t const commodity_count = container.commodity_size();
	economy::commodity_set inputs;
	// The definition holds one amount per commodity, while the row has a fixed set of slots for
	// pairs of type and amount. The report passed here is the one for a list with more goods than
	// slots.
	fill_commodity_slots(inputs.commodity_amounts, inputs.commodity_type, p.input_goods, commodity_count, too_many_factory_inputs, name, err);
	container.factory_type.inputs[f] = inputs;
	economy::small_commodity_set efficiency;
	fill_commodity_slots(efficiency.commodity_amounts, efficiency.commodity_type, p.efficiency_goods, commodity_count, too_many_efficiency_goods,
		name, err);
	container.factory_type.efficiency_inputs[f] = efficiency;
	container.factory_type.output[f] = p.output_goods;
	container.factory_type.output_amount[f] = p.value;
	container.factory_type.is_coastal.set(f, p.is_coastal);
	container.factory_type.base_workforce[f] = p.workforce;
	auto& triggers = container.factory_type.bonus_trigger[f];
	auto& amounts = container.factory_type.bonus_amount[f];
	// The row has room for max_factory_bonuses entries; the first ones in file order are kept and
	// the rest dropped. The error after the loop reports how many there were, and the factory type
	// stays usable.
	for(size_t i = 0; i < p.bonuses.size() && i < sys::max_factory_bonuses; ++i) {
		triggers[i] = p.bonuses[i].trigger;
		amounts[i] = p.bonuses[i].value;
	}
	if(p.bonuses.size() > sys::max_factory_bonuses) {
		err.error(too_many_bonuses, std::to_string(p.bonuses.size()) + ") for " + std::string(name), 0);
	}
}

// A template sets the worker roles of the rules: factory workers from its employees, the RGO owner and paid RGO workers.
void read_template_roles(production_definition const& p, production_context& ctx) {
	auto& state = ctx.outer_context.state;
	auto& cd = state.culture_definitions;
	// Earlier templates win: a role already set is not replaced. If the first factory template has
	// pop type A at 0.8 and B at 0.2, A becomes primary, B secondary and the fraction 0.8, and
	// later factory templates change nothing.
	if(p.type == 1 && !p.employees.empty()) {
		auto const& e0 = p.employees[0];
		if(!cd.primary_factory_worker)
			cd.primary_factory_worker = e0.type;
		if(!cd.secondary_factory_worker) {
			// A lone worker can fill the secondary role if it differs from the primary one. When
			// this same template has just set the primary role, the two are equal and the
			// secondary role stays open for a later template.
			if(p.employees.size() == 1) {
				if(e0.type != cd.primary_factory_worker)
					cd.secondary_factory_worker = e0.type;
			} else {
				// The fraction is written together with the secondary role because an earlier
				// template with a single worker may have set it. For example, A alone at 1.0 gives
				// 1.0; a following template with A at 0.75 and B at 0.25 adds B and corrects the
				// fraction to 0.75.
				cd.secondary_factory_worker = p.employees[1].type;
				state.economy_definitions.craftsmen_fraction = std::clamp(e0.amount, 0.0f, 1.0f);
			}
		}
		// Covers the first factory template that has workers, also when it leaves the secondary
		// role open. The flag is what check_production_types later asks for.
		if(!ctx.found_worker_types) {
			state.economy_definitions.craftsmen_fraction = std::clamp(e0.amount, 0.0f, 1.0f);
			ctx.found_worker_types = true;
		}
	} else if(p.type == 2 && p.owner.type) {
		// Unlike the factory roles, the owner is taken from the last RGO template that names one,
		// while the paid worker flags add up over all such templates. Slaves are left out, so
		// culture_definitions.slaves must be set before this file is read.
		cd.rgo_owner = p.owner.type;
		for(auto const& e : p.employees) {
			if(e.type != cd.slaves && e.type)
				state.container.pop_type.is_paid_rgo_worker.set(e.type, true);
		}
	}
}

void read_production_pop_type(production_employee& e, std::string_view value, error_handler& err, int32_t line, production_context& context) {
	// The word artisan is resolved through the culture definitions, not through the map of pop
	// type names, so that entry must be filled beforehand.
	if(is_fixed_token_ci(value, "artisan")) {
		e.type = context.outer_context.state.culture_definitions.artisans;
		return;
	}
	if(auto const* id = context.outer_context.map_of_poptypes.find(value))
		e.type = *id;
	else
		err.error(invalid_pop_type, value, line);
}

// The numbers are those tested by read_template_roles and the switch in make_production_type: 1
// factory, 2 RGO, 3 artisan. An unknown word leaves the type as it was, for instance as inherited
// from a template.
void production_type_kind(production_definition& p, std::string_view value, error_handler& err, int32_t line) {
	if(is_fixed_token_ci(value, "factory"))
		p.type = 1;
	else if(is_fixed_token_ci(value, "rgo"))
		p.type = 2;
	else if(is_fixed_token_ci(value, "artisan"))
		p.type = 3;
	else
		err.error(invalid_production_type, value, line);
}

void production_type_template(production_definition& p, std::string_view name, error_handler& err, int32_t line, production_context& context) {
	// Finds just the templates stored so far, so a template has to stand before the types that use
	// it. The definition is copied, and changes made by the type do not reach the template.
	if(auto const* t = context.templates.find(name))
		p = *t;
	else
		err.error(invalid_template, name, line);
}

void set_production_output(production_definition& p, std::string_view name, error_handler& err, int32_t line, production_context& context) {
	if(auto const* id = context.outer_context.map_of_commodity_names.find(name))
		p.output_goods = *id;
	else
		err.error(invalid_commodity_name, name, line);
}

production_employee parse_production_employee(token_generator& gen, error_handler& err, production_context& context) {
	return parse_block(employee_block, gen, err, context);
}

std::vector<production_employee> parse_production_employees(token_generator& gen, error_handler& err, production_context& context) {
	return parse_block(employees_block, gen, err, context);
}

production_bonus parse_production_bonus(token_generator& gen, error_handler& err, production_context& context) {
	return parse_block(bonus_block, gen, err, context);
}

production_definition parse_production_type(token_generator& gen, error_handler& err, production_context& context) {
	return parse_block(production_block, gen, err, context);
}

void make_production_type(std::string_view name, token_generator& gen, error_handler& err, int32_t, production_context& context) {
	auto p = parse_production_type(gen, err, context);
	auto& container = context.outer_context.state.container;
	// The absence of an output good is what marks a template. A block whose output name could not
	// be resolved also takes this path, after its error has been reported.
	if(!p.output_goods) {
		// Has to come before the insertion, which moves the definition out of p.
		read_template_roles(p, context);
		context.templates.insert_or_assign(name, std::move(p));
		return;
	}
	auto const g = p.output_goods;
	switch(p.type) {
	case 1:
		store_factory_production(name, p, err, context);
		break;
	// RGO and artisan data are stored on the output good and not under the type's name, so a
	// second type of the same kind for the same good replaces the first.
	case 2:
		container.commodity.is_mine.set(g, p.mine);
		container.commodity.rgo_amount[g] = p.value;
		container.commodity.rgo_workforce[g] = p.workforce;
		break;
	case 3: {
		economy::commodity_set inputs;
		fill_commodity_slots(inputs.commodity_amounts, inputs.commodity_type, p.input_goods, container.commodity_size(), too_many_artisan_inputs,
			name, err);
		container.commodity.artisan_inputs[g] = inputs;
		container.commodity.artisan_output_amount[g] = p.value;
		break;
	}
	// Without a type key, own or inherited, the definition is discarded without a report.
	default:
		break;
	}
}

} // namespace

void parse_production_types_file(token_generator& gen, error_handler& err, production_context& context) {
	(void)parse_file(production_types_file, gen, err, context);
}

// Meant to run after the production types have been read, since it judges the state they leave
// behind.
void check_production_types(production_context const& context, error_handler& err) {
	auto& state = context.outer_context.state;
	auto const& ft = state.container.factory_type;
	// store_factory_production fills the output, so an empty one here points to a factory type for
	// which no usable production type was read. This is an error but not a fatal one.
	for(auto f : state.container.factory_type_range()) {
		if(!ft.output[f])
			err.error(no_output, state.to_string_view(ft.name[f]), 0);
	}
	if(!context.found_worker_types) {
		err.error(no_worker_types, "", 0);
		err.mark_fatal();
	}
	// Tested apart from the flag above, because a factory template whose first worker has an
	// unresolved pop type sets the flag and still leaves this role empty.
	if(!state.culture_definitions.primary_factory_worker) {
		err.error(no_primary_worker, "", 0);
		err.mark_fatal();
	}
	// A missing secondary worker is reported but, unlike the two cases above, does not mark the
	// run as fatal.
	if(!state.culture_definitions.secondary_factory_worker)
		err.error(no_secondary_worker, "", 0);
}

} // namespace parsers
