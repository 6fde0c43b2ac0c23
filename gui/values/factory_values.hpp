// The texts and icons of one factory (its state, output good, production, profit, workers and
// level) and the icon of a commodity, whose tooltip explains what raises a nation's and a
// province's output of that good. The factory and the commodity are answered by the ancestors.
#pragma once

#include <string>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"

namespace ui {

class factory_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	virtual std::string value_text(sys::state& state, dcon::factory_id f);
};

// The factory's state: of the state instances of its province's state definition, the one with
// the highest id.
class factory_state_name_text : public factory_value_text {
public:
	std::string value_text(sys::state& state, dcon::factory_id f) override;
};
class factory_output_name_text : public factory_value_text {
public:
	std::string value_text(sys::state& state, dcon::factory_id f) override;
};
class factory_production_text : public factory_value_text {
public:
	std::string value_text(sys::state& state, dcon::factory_id f) override;
};
class factory_profit_text : public factory_value_text {
public:
	std::string value_text(sys::state& state, dcon::factory_id f) override;
};
// The workers employed: both kinds' filled fractions weighted by the primary workers' share, times
// the jobs of the factory's level.
class factory_workers_text : public factory_value_text {
public:
	std::string value_text(sys::state& state, dcon::factory_id f) override;
};
// The level; its box is 20 pixels wider than defined and the definition's text is not shown.
class factory_level_text : public factory_value_text {
public:
	std::string value_text(sys::state& state, dcon::factory_id f) override;
	void on_create(sys::state& state) override;
};

// Frame 0 for a profit, 1 for a loss, 2 otherwise.
class factory_profit_icon : public image {
public:
	void on_update(sys::state& state) override;
};

// The profit as money on one line, dark green for a profit and dark red otherwise.
class factory_profit_colour_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
};

// The commodity's icon (frame = the good's icon index). Its tooltip: the name; the nation's bonuses
// for the good; where the nation's and the province's output of it come from; then each of the
// nation's technologies and inventions that give a bonus for it, with those bonuses.
class commodity_icon : public image {
public:
	// The good shown: by default the one its parents answer.
	virtual dcon::commodity_id shown_good(sys::state& state);
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

} // namespace ui
