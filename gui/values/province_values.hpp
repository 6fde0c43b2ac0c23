// One-line texts of a value of the state or province that their window answers, and the texts of
// a province's resource-gathering operation (RGO) with tooltips that list its goods.
#pragma once

#include <string>

#include "gui/elements/texts.hpp"

namespace ui {

class province_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	virtual std::string value_text(sys::state& state, dcon::province_id p);
};
class state_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	virtual std::string value_text(sys::state& state, dcon::state_instance_id s);
};

class state_name_text : public state_value_text {
public:
	std::string value_text(sys::state& state, dcon::state_instance_id s) override;
};
class state_population_text : public state_value_text {
public:
	std::string value_text(sys::state& state, dcon::state_instance_id s) override;
};
// "built/allowed": the state's factories and constructions over the allowed number per state.
class state_factory_count_text : public state_value_text {
public:
	std::string value_text(sys::state& state, dcon::state_instance_id s) override;
};
class state_admin_efficiency_text : public state_value_text {
public:
	std::string value_text(sys::state& state, dcon::state_instance_id s) override;
};
// The RGO owners' share of the state's population; 0 for a state without population.
class state_rgo_owner_share_text : public state_value_text {
public:
	std::string value_text(sys::state& state, dcon::state_instance_id s) override;
};
// Shares of a province's population are 0 for a province without population.
class province_population_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_militancy_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_consciousness_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_literacy_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_culture_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_religion_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_ideology_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_issue_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
class province_state_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};

// The RGO texts. Their tooltips list the goods in id order, one line each, with columns placed at
// fixed offsets from the line's start.
class province_rgo_name_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
// The day's output of the province's own good. Its per-good tooltip is written but not shown.
class province_rgo_production_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The RGO's full profit; the tooltip lists each good with a profit of at least 0.0001.
class province_rgo_profit_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The people working the RGO over all goods; the tooltip lists each good of an effective size of at
// least 1 (employment and size), the total line, then where the farm and mine sizes come from.
class province_subsistence_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The RGO's effective size under its owner's modifiers, summed over all goods.
class province_rgo_size_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};

} // namespace ui
