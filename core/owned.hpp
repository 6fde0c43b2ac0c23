// An object the state owns whose type its header need not know: made by the library that knows the
// type, destroyed through the function it was made with.
#pragma once

namespace sys {

template<typename T>
class owned {
public:
	owned() noexcept = default;
	owned(owned const&) = delete;
	owned& operator=(owned const&) = delete;
	~owned() {
		if(object)
			destroy(object);
	}
	// Takes `made`, to be destroyed by `destroyer`; what was held before is destroyed now.
	void reset(T* made, void (*destroyer)(T*)) noexcept {
		if(object)
			destroy(object);
		object = made;
		destroy = destroyer;
	}
	explicit operator bool() const noexcept {
		return object != nullptr;
	}
	T& operator*() const noexcept {
		return *object;
	}
	T* operator->() const noexcept {
		return object;
	}
	T* get() const noexcept {
		return object;
	}

private:
	T* object = nullptr;
	void (*destroy)(T*) = nullptr;
};

} // namespace sys
