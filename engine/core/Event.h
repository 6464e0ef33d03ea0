#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of callbacks raised synchronously in subscription order. Raising walks a snapshot, so
// callbacks that subscribe or unsubscribe while the event is raised change the next raise, not
// this one. The list is copy-on-write: raising never allocates.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Callback callback) {
        auto next = std::make_shared<List>(_list ? *_list : List{});
        const Token token = ++_lastToken;
        next->push_back(Entry{token, std::move(callback)});
        _list = std::move(next);
        return token;
    }

    // Removes the one entry of token; false when it is not subscribed.
    bool Unsubscribe(Token token) {
        if (!_list) {
            return false;
        }
        for (size_t i = 0; i < _list->size(); ++i) {
            if ((*_list)[i].token == token) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return true;
            }
        }
        return false;
    }

    void Clear() { _list.reset(); }
    size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.callback(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        Token token;
        Callback callback;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> _list;
    Token _lastToken = 0;
};

}  // namespace engine
