// One-line texts of a value of the state or province that their window answers.
#pragma once

#include <string>

#include "gui/kinds/texts.hpp"

namespace ui {

// Derived classes override value_text and leave on_update alone, which keeps the query and the
// set_text call in one place.
class province_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	// Gets the id as the query left it, possibly null, so an override has to check it before
	// reading any column.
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
// Reads the total kept for the state itself and does not add up its provinces.
class state_population_text : public state_value_text {
public:
	std::string value_text(sys::state& state, dcon::state_instance_id s) override;
};
// Shares of a province's population are 0 for a province without population.
class province_population_text : public province_value_text {
public:
	std::string value_text(sys::state& state, dcon::province_id p) override;
};
// An average per head: the militancy row over the total row, to two decimals.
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
// Shows the province's stored dominant culture; a province without one gets an empty text, as with
// religion, ideology and issue below.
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

} // namespace ui
