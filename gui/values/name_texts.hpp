// The names of the nation, province, commodity or religion an element's ancestors answer: one
// label class each, without a tooltip. A nation is named after its form of government when the
// language has that name.
#pragma once

#include "gui/elements/texts.hpp"

namespace ui {

class nation_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class province_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class commodity_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class religion_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

} // namespace ui
