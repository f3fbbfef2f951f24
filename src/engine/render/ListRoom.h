#pragma once
// Room for one T in the current world's render list, held by each renderer for its whole life.
// Taken when the component is built (a pooled copy too, long before it is first enabled) and
// given back when it dies, so the list always has room for every renderer that exists: enabling
// one mid-battle never grows the vector. A member rather than hooks, since OnCreate waits for the
// first activation. Outside a world it does nothing; room only sizes storage, never what is drawn.
namespace qm {

template <class T>
class ListRoom {
public:
    ListRoom() { Take(); }
    ListRoom(const ListRoom&) { Take(); }
    ListRoom& operator=(const ListRoom&) { return *this; }
    ~ListRoom() { Give(); }

private:
    // Defined in RenderSystem.cpp for the listed kinds.
    static void Take();
    static void Give();
};

}  // namespace qm
