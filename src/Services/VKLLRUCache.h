#pragma once

#include "VKLLinkedList.h"

#include <functional>
#include <optional>
#include <unordered_map>

// A cache of at most maxSize values that forgets the least recently used key first; reading or
// writing a key makes it the most recently used. Not thread-safe; its users guard it.
template <class Key, class Value, class Hash = std::hash<Key>> class VKLLRUCache {
public:
    explicit VKLLRUCache(int maxSize)
        : maxSize(maxSize)
    {}
    VKLLRUCache() = delete;

    const int maxSize;

    std::optional<Value> get(const Key& key)
    {
        const auto found = cache.find(key);
        if (found == cache.end())
            return std::nullopt;
        Value value = found->second;
        remove(key);
        insert(key, value);
        return value;
    }

    void set(const Key& key, Value value)
    {
        if (cache.contains(key)) {
            remove(key);
        } else if (!priority.isEmpty() && priority.count() >= maxSize) {
            remove(priority.last()->value);
        }
        insert(key, std::move(value));
    }

    int size() const { return int(cache.size()); }
    // The keys from the most to the least recently used.
    const VKLLinkedList<Key>& order() const { return priority; }

    void remove(const Key& key)
    {
        cache.erase(key);
        const auto found = key2node.find(key);
        if (found != key2node.end()) {
            const Node node = found->second;
            key2node.erase(found);
            priority.remove(node);
        }
    }

private:
    using Node = typename VKLLinkedList<Key>::Node;

    void insert(const Key& key, Value value)
    {
        cache.insert_or_assign(key, std::move(value));
        priority.insert(key, 0);
        key2node.insert_or_assign(key, priority.head);
    }

    std::unordered_map<Key, Value, Hash> cache;
    VKLLinkedList<Key> priority;
    std::unordered_map<Key, Node, Hash> key2node;
};
