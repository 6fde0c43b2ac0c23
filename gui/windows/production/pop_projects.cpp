// The production window's pop projects page.
#include "gui/windows/production/pop_projects.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/economy/construction_internal.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/values/factory_values.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

// The list is rebuilt from nothing on each call, and a null nation leaves it empty. Constructions
// not flagged as pop projects are skipped. An item keeps the raw id value, not an index, so
// pop_project_goods and pop_project_row must turn it back with from_value of the id type that
// matches its kind.
void pop_project_items(sys::state const& state, dcon::nation_id n, std::vector<pop_project_item>& out) {
	out.clear();
	auto const& c = state.container;
	if(!n)
		return;
	for(auto k : c.state_building_construction_of_nation(n)) {
		if(c.state_building_construction.is_pop_project.get(k))
			out.push_back(pop_project_item{uint16_t(k.value), pop_project_kind::state_building});
	}
	for(auto k : c.province_building_construction_of_nation(n)) {
		if(c.province_building_construction.is_pop_project.get(k))
			out.push_back(pop_project_item{uint16_t(k.value), pop_project_kind::province_building});
	}
}

// Fills a caller-owned result, resetting all three fields first so that one object can serve many
// rows. The kind decides which construction table the id belongs to; the same number under the
// other kind would name a different project.
void pop_project_goods(sys::state const& state, pop_project_item item, pop_project_cost& out) {
	out.goods.clear();
	out.spent = 0.0f;
	out.total = 0.0f;
	auto const& c = state.container;
	economy::commodity_set cost{};
	economy::commodity_set purchased{};
	if(item.kind == pop_project_kind::state_building) {
		auto const k = dcon::state_building_construction_id::from_value(item.id);
		auto const t = c.state_building_construction.type[k];
		cost = c.factory_type.construction_costs[t];
		float const factor = economy::detail::state_building_cost_factor(state, k);
		// The scaling works on the local copy of the type's cost, so the shared definition stays
		// as it was. With a factor of 1.5, a slot of 10 becomes a need of 15. Province buildings
		// take their cost unscaled.
		for(auto& a : cost.commodity_amounts)
			a *= factor;
		purchased = c.state_building_construction.purchased_goods[k];
	} else {
		auto const k = dcon::province_building_construction_id::from_value(item.id);
		auto const t = c.province_building_construction.type[k];
		// The type indexes the definitions table directly, so a value past its end must not be
		// read; cost then stays as it was initialised.
		if(t < state.economy_definitions.building_definitions.size())
			cost = state.economy_definitions.building_definitions[t].cost;
		purchased = c.province_building_construction.purchased_goods[k];
	}
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		// A slot without a valid good is passed over rather than ending the loop, so used slots
		// after a gap still count.
		auto const g = dcon::commodity_id::from_value(cost.commodity_type[i]);
		if(!g || uint32_t(g.index()) >= c.commodity_size())
			continue;
		// Bought and needed amounts are paired by slot number, which relies on both sets holding
		// the same good in the same slot. For 4 bought of 10 needed at a price of 2.5, spent grows
		// by 10 and total by 25.
		out.goods.push_back(goods_need_item{g, purchased.commodity_amounts[i], cost.commodity_amounts[i]});
		out.spent += purchased.commodity_amounts[i] * c.commodity.current_price[g];
		out.total += cost.commodity_amounts[i] * c.commodity.current_price[g];
	}
}

// ---- goods needs ----

namespace {
constexpr child_row<goods_need_row> need_children[] = {
	{"goods_type", &child_of<goods_need_row, commodity_icon>},
	{"goods_amount", &kept_child<goods_need_row, simple_text, &goods_need_row::amount>},
};
static_assert(child_names_unique(need_children));
} // namespace

owned_element goods_need_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<goods_need_row>(need_children, *this, state, name, id);
}
void goods_need_row::on_create(sys::state& state) {
	// The base call must come first, since the code below looks for children that have to exist by
	// then.
	window::on_create(state);
	auto* icon = find_child_by_name(state, "goods_type");
	// Places the amount under the icon with an overlap of 4: an icon at y 5 with height 32 puts
	// the text at 33. If either element is absent, the layout is left alone.
	if(icon && amount)
		amount->base_data.position_y = int16_t(icon->base_data.position_y + icon->base_data.size_y - 4);
}
void goods_need_row::on_update(sys::state& state) {
	if(amount)
		amount->set_text(state, text::format_float(item.purchased, 1) + "/" + text::format_float(item.needed, 1));
}
message_result goods_need_row::on_message(sys::state& state, typed_payload& payload) {
	// New content is stored before the update is dispatched, because on_update writes the amount
	// text from item.
	if(auto const* fresh = payload.get<new_row_content<goods_need_item>>()) {
		item = fresh->item;
		dispatch_update(state);
		return message_result::consumed;
	}
	// Children such as the commodity icon hold no good of their own; the row answers either with
	// the good alone or with the whole item.
	if(answer(payload, dcon::commodity_id(item.commodity))
			|| answer(payload, goods_need_item(item)))
		return message_result::consumed;
	return message_result::unseen;
}
void goods_need_box::update_subelement(sys::state& state, goods_need_row& sub, goods_need_item const& item) {
	update_subelement_by_content(state, sub, item);
}

// ---- the rows ----

namespace {
// The name is asked for upwards, starting at the parent, and pop_project_row::on_message supplies
// the state from its current content. A null state gives an empty text.
std::string project_state_name(sys::state& state, element& self) {
	auto const s = query_up<dcon::state_instance_id>(state, self.parent);
	return s ? text::get_dynamic_state_name(state, s) : std::string();
}
constexpr child_row<pop_project_row> row_children[] = {
	{"state_bg", &child_of<pop_project_row, image>},
	{"state_name", &child_of<pop_project_row, value_text<&project_state_name>>},
	{"project_icon", &kept_child<pop_project_row, image, &pop_project_row::icon>},
	{"infra", &kept_child<pop_project_row, image, &pop_project_row::infra>},
	{"project_name", &kept_child<pop_project_row, simple_text, &pop_project_row::name>},
	{"project_cost", &kept_child<pop_project_row, simple_text, &pop_project_row::cost>},
	{"pop_icon", &child_of<pop_project_row, invisible_element>},
	{"pop_amount", &child_of<pop_project_row, invisible_element>},
	{"invest_project", &child_of<pop_project_row, invisible_element>},
	{"input_goods", &kept_child<pop_project_row, goods_need_box, &pop_project_row::goods>},
};
static_assert(child_names_unique(row_children));
} // namespace

owned_element pop_project_row::make_child(sys::state& state, std::string_view child, element_definition_id id) {
	return make_child_from<pop_project_row>(row_children, *this, state, child, id);
}

// The icon and infra images share the row, and exactly one is shown, according to the kind. Each
// child pointer is tested because it is null when the row's definition has no such child.
void pop_project_row::on_update(sys::state& state) {
	auto const& c = state.container;
	bool const factory = content.kind == pop_project_kind::state_building;
	if(icon)
		icon->set_visible(state, factory);
	if(infra)
		infra->set_visible(state, !factory);
	std::string label;
	if(factory) {
		auto const t = c.state_building_construction.type[dcon::state_building_construction_id::from_value(content.id)];
		// A factory project is pictured by the good its type produces. A null type leaves the
		// frame unchanged and the label empty.
		if(icon && t)
			icon->frame = int32_t(c.commodity.icon[c.factory_type.output[t]]);
		label = t ? text::key_to_plain_string(state, c.factory_type.name[t]) : std::string();
	} else {
		auto const t = c.province_building_construction.type[dcon::province_building_construction_id::from_value(content.id)];
		label = text::key_name_to_plain_string(state, economy::province_building_type_get_name(economy::province_building_type(t)));
	}
	if(name)
		name->set_text(state, label);
	// The buffer is shared by all rows updated on this thread, which saves allocating a goods list
	// for each; pop_project_goods clears it, so nothing carries over from the previous row.
	thread_local pop_project_cost project;
	pop_project_goods(state, content, project);
	if(cost)
		cost->set_text(state, text::format_money(project.spent) + "/" + text::format_money(project.total));
	if(goods) {
		// The box gets its own copy, as the next row will overwrite the buffer, and must then be
		// told to refresh its subelements.
		goods->contents = project.goods;
		goods->update_subelements(state);
	}
}

message_result pop_project_row::on_message(sys::state& state, typed_payload& payload) {
	// A factory construction records its state directly, while a province building records only a
	// province, so its state is found through that province's membership.
	auto const project_state = [&] {
		auto const& c = state.container;
		if(content.kind == pop_project_kind::state_building)
			return dcon::state_instance_id(
				c.state_building_construction.state[dcon::state_building_construction_id::from_value(content.id)]);
		auto const province = c.province_building_construction.province[dcon::province_building_construction_id::from_value(content.id)];
		return dcon::state_instance_id(c.province.state_membership[province]);
	};
	if(answer(payload, project_state))
		return message_result::consumed;
	return listbox_row<pop_project_item>::on_message(state, payload);
}

void pop_project_listbox::on_update(sys::state& state) {
	// Items are collected afresh before the rows are updated, so finished or newly started
	// projects show up at the next update.
	pop_project_items(state, state.local_player_nation, items);
	update_rows(state);
}

} // namespace ui
