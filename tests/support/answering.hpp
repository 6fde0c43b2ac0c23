// A container that answers the queries of its children with the values it holds, one per type:
// the stand-in for the window or row an element asks about its context.
#pragma once

#include <tuple>

#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"

namespace test_support {

template<typename... T>
struct answering : ui::container {
	std::tuple<T...> values{};

	template<typename U>
	U& value() noexcept {
		return std::get<U>(values);
	}
	template<typename U>
	void set(U v) noexcept {
		std::get<U>(values) = v;
	}

	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		bool answered = false;
		((answered = answered || answer<T>(p)), ...);
		return answered ? ui::message_result::consumed : ui::message_result::unseen;
	}

private:
	template<typename U>
	bool answer(ui::typed_payload& p) {
		if(auto* asked = p.get<U>()) {
			*asked = std::get<U>(values);
			return true;
		}
		return false;
	}
};

} // namespace test_support
