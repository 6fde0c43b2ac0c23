// The names of the nation, province, commodity or religion an element's ancestors answer: one
// label class each, without a tooltip. A nation is named after its form of government when the
// language has that name.
#pragma once

#include "gui/elements/texts.hpp"
#include "text/text_stamp.hpp"

namespace ui {

// The name is a function of the nation's identity, its government and the texts: it is made again
// only when one of them changed since it was made.
class nation_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;

private:
	struct made_from {
		dcon::national_identity_id identity;
		dcon::government_type_id government;
		text::text_stamp texts;
		bool valid = false;
		friend bool operator==(made_from const&, made_from const&) = default;
	};
	made_from shown;
	bool made = false;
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
