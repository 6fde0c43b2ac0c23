// The trade flow window's price pane: three pie charts of one good, the world's producers and
// buyers by nation and the local player's producing pop types.
#pragma once

#include "gui/templates/piechart.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Each nation with land, by its domestic supply of the good.
class trade_flow_producers_piechart : public piechart<dcon::nation_id> {
public:
	void on_update(sys::state& state) override;
};
// Each nation with land, by its demand for the good.
class trade_flow_consumers_piechart : public piechart<dcon::nation_id> {
public:
	void on_update(sys::state& state) override;
};
// Over the provinces the player controls: capitalists by factory output, the RGO owners by RGO
// output, artisans by the player's artisan output, and the labourers by what the player's supply
// holds beyond those three.
class trade_flow_workforce_piechart : public piechart<dcon::pop_type_id> {
public:
	void on_update(sys::state& state) override;
};

class trade_flow_price_pane : public window {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

private:
	element_definition_id chart_anchor;
};

} // namespace ui
