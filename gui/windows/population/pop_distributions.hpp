// The population window's distribution windows: how the listed pops (or the pop of the details
// panel) divide by one dimension, as a chart and a legend of shares.
#pragma once

#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/templates/legend.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/windows/population/pop_attraction.hpp"

namespace ui {

// The totals of a dimension over a list of pops, one per key index (zero for keys never met).
template<typename Key>
void sum_contributions(sys::state const& state, std::vector<dcon::pop_id> const& pops, std::vector<float>& totals);

template<typename Key>
class pop_distribution_legend : public listbox<pop_detail_legend_item<Key>, legend_entry<Key>> {
public:
	std::string_view row_definition_name() override {
		return "pop_legend_item";
	}
};

template<typename Key>
class pop_distribution_window;

// The chart of its distribution window's totals: moved left by w + 17, 4w by 4h, radius 2w.
template<typename Key>
class pop_distribution_chart : public piechart<Key> {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// `detail`: the pop its ancestors answer (the details panel's); otherwise the population window's
// listed pops.
template<typename Key>
class pop_distribution_window : public window {
public:
	std::string_view title;
	bool detail = false;
	pop_distribution_legend<Key>* legend = nullptr;
	std::vector<float> totals;

	pop_distribution_window(std::string_view title_key, bool for_detail) noexcept : title(title_key), detail(for_detail) { }
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
};

// The six windows of the population window and the two of the details panel, made from
// "distribution_window" and placed from the start by the step, wrapping at the host's width.
void add_distribution_windows(sys::state& state, element& host, bool detail, std::string_view start_name,
	std::string_view step_name, std::vector<element*>& out);

} // namespace ui
