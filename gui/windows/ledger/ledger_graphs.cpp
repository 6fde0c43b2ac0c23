// The ledger's line-graph pages and their legends.
#include "gui/windows/ledger/ledger_graphs.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The lowest byte is red, then green, then blue: 0x804020 gives red 32/255, green 64/255 and blue
// 128/255.
ogl::color3 colour_of(uint32_t c) noexcept {
	return ogl::color3{float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f};
}

// The box owns the graph; the returned pointer is a plain view of it, null when the element can't
// be made.
line_graph* add_graph(sys::state& state, window& box, uint32_t points, uint32_t colour) {
	auto made = make_element_by_name<line_graph>(state, "ledger_linechart", points);
	if(!made)
		return nullptr;
	made->has_color = true;
	made->color = colour_of(colour);
	made->parent = &box;
	auto* kept = made.get();
	box.add_child_to_front(std::move(made));
	return kept;
}

template<typename Query>
std::vector<bool>* visibility(sys::state& state, element* from) {
	if(!from)
		return nullptr;
	// An empty query goes up from the element, and an ancestor that keeps the bits fills in a
	// pointer to them. The caller then shares the ledger window's own vector, so a write through
	// it is seen by its other readers. Without an answer the result is null.
	typed_payload q(Query{});
	(void)send_up(from, state, q);
	auto const* a = q.get<Query>();
	return a ? a->bits : nullptr;
}

} // namespace

uint32_t price_record_slot(uint32_t date_value, uint32_t points, uint32_t k) noexcept {
	// For date value 1600 and 256 points, k = 255 gives 100 + 1 + 255 - 256 = 100, the current
	// period, and k = 0 gives -155, which the mask turns into 101, the oldest. Wrapping below zero
	// is exact because 2^32 is a multiple of 256.
	return (date_value / 16u + 1u + k - points) & 255u;
}

void ledger_goods_graphs::on_create(sys::state& state) {
	window::on_create(state);
	auto const& c = state.container;
	for(auto k : c.commodity_range()) {
		auto* g = add_graph(state, *this, points, c.commodity.color[k]);
		// Stopping rather than skipping keeps graphs[i] paired with the commodity of index i,
		// which on_update relies on.
		if(!g)
			break;
		graphs.push_back(g);
	}
}

void ledger_goods_graphs::on_update(sys::state& state) {
	auto* bits = visibility<goods_visibility_query>(state, parent);
	if(!bits)
		return;
	auto const& c = state.container;
	auto const& record = c.commodity.price_record;
	uint32_t const date = state.current_date.value;
	auto shown = [&](size_t i) { return i < bits->size() && (*bits)[i]; };
	auto price = [&](dcon::commodity_id k, uint32_t slot) {
		return slot < record.key_count() ? record.get(k, dcon::price_record_slot_key::from_index(int32_t(slot))) : 0.0f;
	};
	// The scale covers the shown goods alone: with peaks of 4 and 10 it is 10, and hiding the
	// second good stretches the first to a scale of 4.
	maximum = 0.0f;
	for(uint32_t i = 0; i < c.commodity_size() && i < graphs.size(); ++i) {
		if(!shown(i))
			continue;
		for(uint32_t k = 0; k < points; ++k)
			maximum = std::max(maximum, price(dcon::commodity_id::from_index(int32_t(i)), price_record_slot(date, points, k)));
	}
	// Kept between calls so that its storage is reused.
	thread_local std::vector<float> values;
	for(uint32_t i = 0; i < graphs.size(); ++i) {
		auto* g = graphs[i];
		if(!shown(i)) {
			g->set_visible(state, false);
			continue;
		}
		g->set_visible(state, true);
		values.resize(points);
		for(uint32_t k = 0; k < points; ++k)
			values[k] = price(dcon::commodity_id::from_index(int32_t(i)), price_record_slot(date, points, k));
		// With no price above zero the range would have no height, so a flat row of 0.5 is set
		// instead.
		if(maximum > 0.0f)
			g->set_data_points_in_range(values, 0.0f, maximum);
		else
			g->set_data_points(std::vector<float>(points, 0.5f));
	}
}

void ledger_gdp_graphs::on_create(sys::state& state) {
	window::on_create(state);
	auto const& c = state.container;
	for(auto n : c.nation_range()) {
		auto* g = add_graph(state, *this, points, c.nation.color[n]);
		if(!g)
			break;
		graphs.push_back(g);
	}
}

template<typename Query>
std::vector<bool>* ledger_legend_checkbox<Query>::bits(sys::state& state) {
	return visibility<Query>(state, parent);
}
template<typename Query>
bool ledger_legend_checkbox<Query>::is_active(sys::state& state) {
	auto* b = bits(state);
	// A bit of -1, the value before the row's first update, and a bit past the vector both read as
	// unchecked.
	return b && bit >= 0 && size_t(bit) < b->size() && (*b)[size_t(bit)];
}
template<typename Query>
void ledger_legend_checkbox<Query>::button_action(sys::state& state) {
	auto* b = bits(state);
	if(!b || bit < 0 || size_t(bit) >= b->size())
		return;
	(*b)[size_t(bit)] = !(*b)[size_t(bit)];
	// The flip changes the window's vector but redraws nothing by itself; the requested refresh
	// lets the graphs read the bits again.
	state.ui_refresh_requested.store(1, std::memory_order_release);
}
// The member definitions live in this source file, so the two instantiations must be spelled out
// for other files to link against them.
template class ledger_legend_checkbox<goods_visibility_query>;
template class ledger_legend_checkbox<nation_visibility_query>;

// ---- the legends ----

namespace {

// The swatch of the row's commodity or nation.
template<typename Id>
class ledger_colour_icon : public tinted_image {
public:
	void on_update(sys::state& state) override {
		auto const id = query_up<Id>(state, parent);
		// A null id leaves the swatch white.
		uint32_t colour = 0xFFFFFF;
		if constexpr(std::is_same_v<Id, dcon::commodity_id>)
			colour = id ? state.container.commodity.color[id] : colour;
		else
			colour = id ? state.container.nation.color[id] : colour;
		red = uint8_t(colour & 0xFF);
		green = uint8_t((colour >> 8) & 0xFF);
		blue = uint8_t((colour >> 16) & 0xFF);
	}
};


template<typename Id, typename Query>
class ledger_legend_row : public listbox_row<Id> {
public:
	std::string_view text_name;
	std::string_view plupp_name;
	std::string_view box_name;
	ledger_legend_row() noexcept {
		bool const goods = std::is_same_v<Id, dcon::commodity_id>;
		text_name = goods ? "ledger_default_textbox" : "nation_ledger_default_textbox";
		plupp_name = goods ? "ledger_legend_plupp" : "nation_ledger_legend_plupp";
		box_name = goods ? "ledger_legend_checkbox" : "nation_ledger_legend_checkbox";
	}
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name == text_name) {
			if constexpr(std::is_same_v<Id, dcon::commodity_id>)
				return make_element<commodity_name_text>(state, id);
			else
				return make_element<nation_name_text>(state, id);
		}
		if(name == plupp_name)
			return make_element<ledger_colour_icon<Id>>(state, id);
		if(name == box_name)
			return make_element<ledger_legend_checkbox<Query>>(state, id);
		return nullptr;
	}
	void on_update(sys::state& state) override {
		// The bit is the content's index, one less than its id value, which is the numbering of
		// the visibility vectors. It is set on each update because the row's content may have
		// changed.
		if(auto* box = dynamic_cast<ledger_legend_checkbox<Query>*>(this->find_child_by_name(state, box_name)))
			box->bit = int32_t(this->content.index());
	}
};

template<typename Id, typename Query>
class ledger_legend_list : public listbox<ledger_legend_row<Id, Query>, Id> {
public:
	std::string_view row_definition_name() override {
		return std::is_same_v<Id, dcon::commodity_id> ? "ledger_legend_entry" : "ledger_nations_legend_entry";
	}
	void on_update(sys::state& state) override {
		// The base class depends on the template parameters, so its members need this-> to be
		// found.
		this->items.clear();
		if constexpr(std::is_same_v<Id, dcon::commodity_id>) {
			for(auto k : state.container.commodity_range())
				this->items.push_back(k);
		} else {
			for(auto n : state.container.nation_range())
				this->items.push_back(n);
		}
		// The rows are refreshed last, once the items are complete.
		this->update_rows(state);
	}
};

} // namespace

owned_element ledger_goods_legend::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "legend_list")
		return make_element<ledger_legend_list<dcon::commodity_id, goods_visibility_query>>(state, id);
	return nullptr;
}
owned_element ledger_gdp_legend::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "legend_nations_list")
		return make_element<ledger_legend_list<dcon::nation_id, nation_visibility_query>>(state, id);
	return nullptr;
}

} // namespace ui
