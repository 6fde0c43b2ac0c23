// Texts of a commodity that its ancestors answer: its world price and its name.
#pragma once

#include "gui/elements/texts.hpp"

namespace ui {

// The good's current price as money; an empty text for no good.
class commodity_price_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// The good's name; an empty text for no good.
class commodity_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

} // namespace ui
