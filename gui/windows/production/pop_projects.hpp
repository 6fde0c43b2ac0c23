// The production window's pop projects page: the constructions the player's pops are paying for,
// with their cost spent and the goods they still need.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// What a pop project builds.
enum class pop_project_kind : uint8_t { province_building = 0, state_building = 1 };
// A pop project: the id of its construction of that kind.
struct pop_project_item {
	uint16_t id = 0;
	pop_project_kind kind = pop_project_kind::province_building;
	friend bool operator==(pop_project_item const& a, pop_project_item const& b) noexcept {
		return a.id == b.id && a.kind == b.kind;
	}
};
struct goods_need_item {
	dcon::commodity_id commodity;
	float purchased = 0.0f;
	float needed = 0.0f;
};

class goods_need_row : public window {
public:
	goods_need_item item;
	simple_text* amount = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class goods_need_box : public overlapping_box<goods_need_item, goods_need_row> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "goods_need_template";
	}
	void update_subelement(sys::state& state, goods_need_row& sub, goods_need_item const& item) override;
};

class pop_project_row : public listbox_row<pop_project_item> {
public:
	image* infra = nullptr;
	image* icon = nullptr;
	simple_text* name = nullptr;
	simple_text* cost = nullptr;
	goods_need_box* goods = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class pop_project_listbox : public listbox<pop_project_row, pop_project_item> {
public:
	std::string_view row_definition_name() override {
		return "project_info";
	}
	void on_update(sys::state& state) override;
};

// The player's pop projects: factories first, then province buildings, each in list order.
void pop_project_items(sys::state const& state, dcon::nation_id n, std::vector<pop_project_item>& out);
// A project's goods: one entry per used slot of its cost, in slot order, with the amount bought;
// and its money spent and total at current prices.
struct pop_project_cost {
	std::vector<goods_need_item> goods;
	float spent = 0.0f;
	float total = 0.0f;
};
void pop_project_goods(sys::state const& state, pop_project_item item, pop_project_cost& out);

} // namespace ui
