#pragma once
// Safe handles to scene objects and components. A handle knows when what it
// points at has been destroyed: it then reads as gone (false, get() == nullptr),
// and dereferencing it throws GoneError, which the frame loop catches and logs.
#include <memory>
#include <stdexcept>
#include <string>

namespace sr {

class GoneError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Base of everything a Ref can point at. The token lives as long as the thing
// is usable; destruction (even a deferred one) drops it at once.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    bool isGone() const { return !token_; }
    std::weak_ptr<void> lifeToken() const { return token_; }

protected:
    void endLife() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Lifetime*>(p)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()) {
        if (ptr_) life_ = static_cast<const Lifetime*>(ptr_)->lifeToken();
    }

    bool alive() const { return ptr_ != nullptr && !life_.expired(); }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T& checked() const {
        if (!alive()) throw GoneError(ptr_ ? "use of a destroyed object" : "use of an unassigned reference");
        return *ptr_;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace sr
