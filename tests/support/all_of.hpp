// Every element of a type in a subtree, the element itself first, then its children depth first in
// child order; and a walk over the shown elements of a subtree in the same order.
#pragma once
#include <vector>

#include "gui/framework/element.hpp"

namespace test_support {

template<typename T>
std::vector<T*> all_of(ui::element& e) {
	std::vector<T*> out;
	if(auto* t = dynamic_cast<T*>(&e))
		out.push_back(t);
	for(int32_t i = 0; auto* child = e.child_at(i); ++i) {
		auto more = all_of<T>(*child);
		out.insert(out.end(), more.begin(), more.end());
	}
	return out;
}

// Calls `f` on every shown element of a subtree, the element itself first, then its shown
// children depth first in child order (a hidden element's subtree is skipped).
template<typename F>
void for_each_shown(ui::element& e, F&& f) {
	if(!e.is_visible())
		return;
	f(e);
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		for_each_shown(*child, f);
}

} // namespace test_support
