/*
 * Keeps values in a chain of shared nodes that starts at head, with operations by value, by node
 * and by position. Callers may hold on to a node and later remove it without a search, as
 * VKLLRUCache does. Changes by position first walk to the node before the place and then relink
 * its neighbours, while iterators and indexes only follow the next links. A position outside the
 * list ends the program instead of returning an error.
 */
#pragma once

#include <QDebug>
#include <QString>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>

// A doubly linked list: every node owns the node after it, backward links never keep a node
// alive. Not thread-safe; its users guard it. count() and last() walk the list, which is
// fine for the short lists kept in it.
template <class T> class VKLLinkedList {
public:
    class LinkedListNode {
    public:
        explicit LinkedListNode(T value)
            : value(std::move(value))
        {}
        T value;
        std::shared_ptr<LinkedListNode> next;
        // Weak because two neighbours owning each other would never be freed.
        std::weak_ptr<LinkedListNode> previous;
    };
    using Node = std::shared_ptr<LinkedListNode>;

    // A position: the node there and its number from 0. Positions compare by number only.
    struct Index {
        Node node;
        int tag = 0;
        friend bool operator==(const Index& a, const Index& b) { return a.tag == b.tag; }
        friend auto operator<=>(const Index& a, const Index& b) { return a.tag <=> b.tag; }
    };

    // Holds a bare pointer, so the node it stands on must stay alive while it is used. The end is
    // the null pointer and must not be advanced or read.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(LinkedListNode* node)
            : m_node(node)
        {}
        const T& operator*() const { return m_node->value; }
        const T* operator->() const { return &m_node->value; }
        Iterator& operator++()
        {
            m_node = m_node->next.get();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) = default;

    private:
        LinkedListNode* m_node = nullptr;
    };

    VKLLinkedList() = default;
    VKLLinkedList(std::initializer_list<T> values)
    {
        for (const T& value : values)
            append(value);
    }
    // A member-wise copy would share the nodes, and a change through one list would show in the
    // other.
    VKLLinkedList(const VKLLinkedList&) = delete;
    VKLLinkedList& operator=(const VKLLinkedList&) = delete;
    VKLLinkedList(VKLLinkedList&&) noexcept = default;
    VKLLinkedList& operator=(VKLLinkedList&& other) noexcept
    {
        // Frees the old nodes one at a time; overwriting head directly would release the whole
        // chain recursively.
        removeAll();
        head = std::move(other.head);
        return *this;
    }
    ~VKLLinkedList() { removeAll(); }

    // Owns the whole chain through the next links; null exactly when the list is empty.
    Node head;

    bool isEmpty() const { return !head; }

    int count() const
    {
        int n = 0;
        for (LinkedListNode* node = head.get(); node; node = node->next.get())
            ++n;
        return n;
    }

    Node last() const
    {
        Node node = head;
        while (node && node->next)
            node = node->next;
        return node;
    }

    Node node(int index) const
    {
        require(index >= 0, "index out of range");
        Node node = head;
        // Stops at the end of the chain, so an index of count() or more leaves a null node for the
        // check below to catch.
        for (int i = 0; node && i < index; ++i)
            node = node->next;
        require(node != nullptr, "index out of range");
        return node;
    }

    const T& operator[](int index) const { return node(index)->value; }
    const T& operator[](const Index& index) const
    {
        require(index.node != nullptr, "the end index has no value");
        return index.node->value;
    }

    void append(T value) { append(std::make_shared<LinkedListNode>(std::move(value))); }

    // Links the node after the last one; the node's own next link is left as it is.
    void append(Node node)
    {
        // Finding the tail walks the whole list, so each append costs time in proportion to the
        // length.
        if (Node tail = last()) {
            node->previous = tail;
            tail->next = node;
        } else {
            head = node;
        }
    }

    // Appends copies of the other list's values; the other list is unchanged.
    void append(const VKLLinkedList& other)
    {
        for (const T& value : other)
            append(value);
    }

    void insert(T value, int index)
    {
        insert(std::make_shared<LinkedListNode>(std::move(value)), index);
    }

    // index may equal count() (append) but not exceed it.
    void insert(Node node, int index)
    {
        if (index == 0) {
            node->next = head;
            if (head)
                head->previous = node;
            head = node;
            node->previous.reset();
            return;
        }
        // With three nodes, index 3 finds node 2, whose next is null, and so appends; index 4
        // fails inside node().
        const Node previous = this->node(index - 1);
        // The rest of the list must be taken over before previous->next is overwritten, or its
        // only owner would be lost.
        node->next = previous->next;
        if (node->next)
            node->next->previous = node;
        node->previous = previous;
        previous->next = node;
    }

    // Splices the other list's own nodes in at index; the other list is left empty.
    void insert(VKLLinkedList&& other, int index)
    {
        if (other.isEmpty())
            return;
        // Held here so that the chain survives the reset of other.head. Splicing 2, 3 into 1, 4 at
        // index 1 gives 1, 2, 3, 4.
        const Node first = other.head;
        const Node tail = other.last();
        other.head.reset();
        if (index == 0) {
            tail->next = head;
            if (head)
                head->previous = tail;
            head = first;
            return;
        }
        const Node previous = node(index - 1);
        const Node next = previous->next;
        previous->next = first;
        first->previous = previous;
        tail->next = next;
        if (next)
            next->previous = tail;
    }

    // Unlinks in constant time and returns a copy of the value. The node must belong to this list:
    // one without a predecessor is taken for the head, and head moves to its successor.
    T remove(Node node)
    {
        const Node previous = node->previous.lock();
        const Node next = node->next;
        if (previous)
            previous->next = next;
        else
            head = next;
        // When the head was removed, previous is null, and this clears the new head's backward
        // link.
        if (next)
            next->previous = previous;
        node->previous.reset();
        node->next.reset();
        return node->value;
    }

    T remove(int index) { return remove(node(index)); }

    T removeLast()
    {
        require(!isEmpty(), "removeLast() of an empty list");
        return remove(last());
    }

    void removeAll()
    {
        // Unlinked one by one, so that a long list does not free itself recursively.
        Node node = std::move(head);
        // A use count above 1 means someone outside still holds the node, so the walk stops there
        // and leaves that node and those after it linked for the holder. Otherwise each node gives
        // up its successor before it is freed.
        while (node && node.use_count() == 1)
            node = std::move(node->next);
    }

    // Swaps the two links of each node in place, so nodes held outside stay valid: 1, 2, 3 becomes
    // 3, 2, 1.
    void reverse()
    {
        Node node = head;
        while (node) {
            Node next = node->next;
            node->next = node->previous.lock();
            node->previous = next;
            // Must advance at every step: head keeps the part already reversed alive, and the next
            // round reaches it only through a weak link.
            head = node;
            node = next;
        }
    }

    template <class F> auto map(F transform) const
    {
        VKLLinkedList<std::invoke_result_t<F, const T&>> result;
        for (const T& value : *this)
            result.append(transform(value));
        return result;
    }

    template <class P> VKLLinkedList filter(P predicate) const
    {
        VKLLinkedList result;
        for (const T& value : *this) {
            if (predicate(value))
                result.append(value);
        }
        return result;
    }

    // Gives "[1, 2, 3]" for three numbers and "[]" for an empty list; strings appear without
    // quotes.
    QString description() const
    {
        QString text;
        {
            // QDebug writes into the text when it goes out of scope.
            QDebug stream(&text);
            stream.noquote().nospace() << "[";
            bool first = true;
            for (const T& value : *this) {
                if (!first)
                    stream << ", ";
                stream << value;
                first = false;
            }
            stream << "]";
        }
        return text;
    }

    Index startIndex() const { return {head, 0}; }
    Index endIndex() const { return isEmpty() ? Index{nullptr, 0} : Index{head, count()}; }
    // Stepping past the last node gives a null node whose tag is count(), which equals endIndex()
    // because only tags are compared.
    Index index(const Index& after) const
    {
        return {after.node ? after.node->next : nullptr, after.tag + 1};
    }

    Iterator begin() const { return Iterator(head.get()); }
    Iterator end() const { return Iterator(); }

private:
    // qFatal ends the program in release builds too, unlike an assert, so code after a check can
    // rely on the condition.
    static void require(bool condition, const char* what)
    {
        if (!condition)
            qFatal("VKLLinkedList: %s", what);
    }
};
