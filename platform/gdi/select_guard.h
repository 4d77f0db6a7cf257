// Selects a pen, brush, font or bitmap into a context for one scope and puts the previous
// object back when the scope ends, so that no painting routine can leave an object selected
// (a selected object refuses deletion and would leak).
#pragma once

#include "platform/gdi/gdi.h"

namespace platform {

template <typename Handle>
class SelectedObject {
public:
    SelectedObject(HDC dc, Handle object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    // False when the context refused the object; the context then draws with what it had.
    explicit operator bool() const { return previous_ != nullptr; }
    Handle previous() const { return previous_; }

private:
    HDC dc_;
    Handle previous_;
};

template <typename Handle>
SelectedObject(HDC, Handle) -> SelectedObject<Handle>;

}  // namespace platform
