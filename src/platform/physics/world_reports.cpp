// Contact and trigger reports: collected while Box2D steps, trigger overlaps worked out after the
// step, and everything delivered once no Box2D call is running.
#include "platform/physics/world_core.h"

#include "platform/core/game_object.h"

#include <algorithm>

namespace gloam::physics_detail {
namespace {

// Matches in either order, because an enter and its exit may name the two colliders the other way
// round.
bool samePair(const Report& r, const Collider2D* a, const Collider2D* b)
{
    return (r.a == a && r.b == b) || (r.a == b && r.b == a);
}

bool involves(const Report& r, const Collider2D* c) { return r.a == c || r.b == c; }

template <class Fn>
void notifyObject(GameObject& object, Fn&& fn)
{
    // By index: a report may add components to the object.
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.isActiveAndEnabled())
            fn(c);
    }
}

/// The collider's object, then its body's object when that is another one.
template <class Fn>
void notifySide(Collider2D& own, Rigidbody2D* body, Fn&& fn)
{
    GameObject& first = own.gameObject();
    notifyObject(first, fn);
    if (body && &body->gameObject() != &first)
        notifyObject(body->gameObject(), fn);
}

void sendTrigger(Component& c, ReportKind kind, Collider2D& other)
{
    switch (kind) {
    case ReportKind::TriggerEnter: c.onTriggerEnter2D(other); break;
    case ReportKind::TriggerStay: c.onTriggerStay2D(other); break;
    case ReportKind::TriggerExit: c.onTriggerExit2D(other); break;
    default: break;
    }
}

// Orders by the lower id, then the higher: (1, 9), (2, 3), (2, 5). The merge in updateTriggers
// needs both of its lists in this order.
bool pairLess(const OverlapPair& x, const OverlapPair& y)
{
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

} // namespace

// While Box2D steps ---------------------------------------------------------------------------

Report WorldCore::contactReport(ReportKind kind, b2Contact* contact) const
{
    // Colliders, bodies and velocities are captured now, as the report is delivered only later,
    // when the contact may have changed.
    Report r;
    r.kind = kind;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    r.a = colliderOf(fa);
    r.b = colliderOf(fb);
    r.bodyA = r.a->attached_;
    r.bodyB = r.b->attached_;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    b2Vec2 at = ba->GetWorldCenter();
    // A contact without points, as is usual when one ends, keeps the default normal and takes its
    // velocities at body A's centre of mass.
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        r.normal = fromB2(manifold.normal);
        at = manifold.points[0];
    }
    // Velocity of B as seen from A at that point, spin included; deliver flips it for B's side.
    r.relativeVelocity = fromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    return r;
}

void WorldCore::BeginContact(b2Contact* contact)
{
    if (!suppressContacts_)
        push(contactReport(ReportKind::CollisionEnter, contact));
}

void WorldCore::EndContact(b2Contact* contact)
{
    if (suppressContacts_)
        return;
    // Goes through queueExit and not straight to push, so that it can cancel an enter still
    // waiting in the queue.
    Report r = contactReport(ReportKind::CollisionExit, contact);
    queueExit(ReportKind::CollisionExit, r.a, r.b, r.normal, r.relativeVelocity);
}

bool WorldCore::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Triggers make no contacts: their overlaps are worked out in updateTriggers.
    if (fixtureA->IsSensor() || fixtureB->IsSensor())
        return false;
    // Reads the stored layer_, which sync refreshes before a step and follows with Refilter, so
    // existing contacts are judged again after a layer change.
    return !ignored(colliderOf(fixtureA)->layer_, colliderOf(fixtureB)->layer_);
}

// After the step ------------------------------------------------------------------------------

void WorldCore::testOverlap(Collider2D& trigger, Collider2D& other)
{
    // The cheap rejections come first and the exact shape test last. Both colliders must have a
    // fixture, as neither is checked for null.
    b2Fixture* f = trigger.fixture_;
    b2Fixture* g = other.fixture_;
    b2Body* body = f->GetBody();
    b2Body* otherBody = g->GetBody();
    if (otherBody == body)
        return; // the same body's own colliders
    if (other.isTrigger_ && other.id_ < trigger.id_)
        return; // two triggers: counted from the one that entered first
    if (body->GetType() == b2_staticBody && otherBody->GetType() == b2_staticBody)
        return; // two static colliders never report
    if (ignored(trigger.layer_, other.layer_))
        return;
    if (!shapesOverlap(*f->GetShape(), body->GetTransform(), *g->GetShape(), otherBody->GetTransform()))
        return;
    // The lower id goes first whichever collider was the trigger: trigger 7 against collider 3 is
    // stored as (3, 7). Sorting, removing duplicates and merging all depend on one form per pair.
    if (trigger.id_ < other.id_)
        nextOverlaps_.push_back({trigger.id_, other.id_, &trigger, &other});
    else
        nextOverlaps_.push_back({other.id_, trigger.id_, &other, &trigger});
}

// Builds the new overlap list in nextOverlaps_, then compares it with overlaps_ from the previous
// step to tell enter, stay and exit apart. step calls it after writeBack, when the bodies have
// their final poses.
void WorldCore::updateTriggers()
{
    // An overlap can only begin or end where one of its two colliders moved or changed, so
    // only those are tested again; a stage whose bodies sleep tests nothing.
    moved_.clear();
    for (ColliderSlot& s : colliders_) {
        const b2Transform& x = s.collider->fixture_->GetBody()->GetTransform();
        // Compared exactly, so the smallest motion counts. The dirty flag covers changes that
        // leave the pose alone, such as a new layer.
        s.moved = s.dirty || x.p.x != s.seen.p.x || x.p.y != s.seen.p.y || x.q.s != s.seen.q.s || x.q.c != s.seen.q.c;
        if (!s.moved)
            continue;
        s.seen = x;
        s.dirty = false;
        moved_.push_back(s.collider);
    }
    nextOverlaps_.clear();
    // Nothing is carried over from overlaps_ in this case; each trigger is tested afresh against
    // its candidates.
    if (allChanged_) {
        allChanged_ = false;
        for (ColliderSlot& s : colliders_) {
            Collider2D& trigger = *s.collider;
            if (!trigger.isTrigger_)
                continue;
            collectCandidates(trigger.fixture_->GetAABB(0));
            for (b2Fixture* g : candidates_)
                testOverlap(trigger, *colliderOf(g));
        }
    } else {
        auto moved = [this](const Collider2D* c) { return colliders_[c->slot_].moved; };
        // Pairs with neither side moved are kept untested. This reads both colliders' slots, so a
        // collider's pairs must be out of overlaps_ before it goes, which retireOverlaps sees to.
        for (const OverlapPair& p : overlaps_)
            if (!moved(p.a) && !moved(p.b))
                nextOverlaps_.push_back(p);
        for (Collider2D* m : moved_) {
            collectCandidates(m->fixture_->GetAABB(0));
            for (b2Fixture* g : candidates_) {
                Collider2D& other = *colliderOf(g);
                if (&other == m)
                    continue;
                if (m->isTrigger_)
                    testOverlap(*m, other);
                // Not an else: with two triggers testOverlap rejects the call made from the higher
                // id, so both directions have to be tried for the pair to be found.
                if (other.isTrigger_)
                    testOverlap(other, *m);
            }
        }
    }
    std::sort(nextOverlaps_.begin(), nextOverlaps_.end(), pairLess);
    // A pair of two colliders that both moved is found from each of them.
    nextOverlaps_.erase(std::unique(nextOverlaps_.begin(), nextOverlaps_.end(),
                                    [](const OverlapPair& x, const OverlapPair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                        nextOverlaps_.end());

    auto report = [this](ReportKind kind, const OverlapPair& p) {
        Report r;
        r.kind = kind;
        r.a = p.a;
        r.b = p.b;
        r.bodyA = p.a->attached_;
        r.bodyB = p.b->attached_;
        push(r);
    };
    // Walks both sorted lists together. With old pairs (1, 2), (1, 5) and new pairs (1, 5), (2, 3)
    // it reports exit for (1, 2), stay for (1, 5) and enter for (2, 3).
    std::size_t i = 0, j = 0;
    while (i < overlaps_.size() || j < nextOverlaps_.size()) {
        if (j == nextOverlaps_.size() || (i < overlaps_.size() && pairLess(overlaps_[i], nextOverlaps_[j]))) {
            report(ReportKind::TriggerExit, overlaps_[i++]);
        } else if (i == overlaps_.size() || pairLess(nextOverlaps_[j], overlaps_[i])) {
            report(ReportKind::TriggerEnter, nextOverlaps_[j++]);
        } else {
            report(ReportKind::TriggerStay, nextOverlaps_[j++]);
            ++i;
        }
    }
    // The new list becomes the baseline for the next step, and the old buffer is kept for reuse.
    overlaps_.swap(nextOverlaps_);
}

// The queue -----------------------------------------------------------------------------------

void WorldCore::queueExit(ReportKind exitKind, Collider2D* a, Collider2D* b, Vec2 normal, Vec2 relativeVelocity)
{
    ReportKind enterKind = exitKind == ReportKind::CollisionExit ? ReportKind::CollisionEnter : ReportKind::TriggerEnter;
    // During delivery the search starts past cursor_, since the report there is already being
    // handed out; with cursor_ at 2 it starts at 3.
    for (std::size_t i = delivering_ ? cursor_ + 1 : 0; i < queue_.size(); ++i) {
        Report& r = queue_[i];
        if (!r.dead && r.kind == enterKind && samePair(r, a, b)) {
            r.dead = true; // never seen to begin, so it need not end
            return;
        }
    }
    Report r;
    r.kind = exitKind;
    r.a = a;
    r.b = b;
    r.bodyA = a->attached_;
    r.bodyB = b->attached_;
    r.normal = normal;
    r.relativeVelocity = relativeVelocity;
    push(r);
}

void WorldCore::retireOverlaps(Collider2D& c, bool notify)
{
    for (std::size_t i = 0; i < overlaps_.size();) {
        // Copied, because the erase below overwrites the element and p is still needed for the
        // exit.
        const OverlapPair p = overlaps_[i];
        if (p.a != &c && p.b != &c) {
            ++i;
            continue;
        }
        // Taken out here so that the next updateTriggers does not report the same exit again.
        // Erasing in place, rather than swapping with the last, keeps the list sorted for the
        // merge.
        overlaps_.erase(overlaps_.begin() + static_cast<std::ptrdiff_t>(i));
        if (notify)
            queueExit(ReportKind::TriggerExit, p.a, p.b, {}, {});
    }
}

// Cancels waiting enters and stays but leaves exits, so whoever was told of a beginning still
// hears of its end.
void WorldCore::dropWaiting(const Collider2D& c)
{
    for (std::size_t i = delivering_ ? cursor_ + 1 : 0; i < queue_.size(); ++i) {
        Report& r = queue_[i];
        if (involves(r, &c) && r.kind != ReportKind::CollisionExit && r.kind != ReportKind::TriggerExit)
            r.dead = true;
    }
}

void WorldCore::forgetCollider(const Collider2D& c)
{
    // Reports hold plain pointers, so exits go as well here. They are marked dead and not erased,
    // which keeps cursor_ valid during delivery.
    for (std::size_t i = delivering_ ? cursor_ + 1 : 0; i < queue_.size(); ++i)
        if (involves(queue_[i], &c))
            queue_[i].dead = true;
}

// The reports themselves survive: with the body set to null, notifySide still tells the collider's
// own object and skips the body's.
void WorldCore::forgetBody(const Rigidbody2D& rb)
{
    for (std::size_t i = delivering_ ? cursor_ + 1 : 0; i < queue_.size(); ++i) {
        Report& r = queue_[i];
        if (r.bodyA == &rb)
            r.bodyA = nullptr;
        if (r.bodyB == &rb)
            r.bodyB = nullptr;
    }
}

void WorldCore::deliverPending()
{
    // A nested call from inside a callback returns at once; the outer loop reaches whatever was
    // queued meanwhile.
    if (delivering_ || queue_.empty())
        return;
    delivering_ = true;
    // By index: reports delivered here may queue more (exits of colliders they switch off).
    for (cursor_ = 0; cursor_ < queue_.size(); ++cursor_) {
        // Copied, because a callback that queues more may make queue_ reallocate and leave a
        // reference dangling.
        Report r = queue_[cursor_];
        if (!r.dead)
            deliver(r);
    }
    queue_.clear();
    cursor_ = 0;
    delivering_ = false;
}

void WorldCore::deliver(const Report& r)
{
    switch (r.kind) {
    case ReportKind::CollisionEnter:
    case ReportKind::CollisionExit: {
        bool enter = r.kind == ReportKind::CollisionEnter;
        // Each side gets the collision from its own view. Box2D's normal points from A to B, so A
        // receives it reversed. If A rests and B falls at (0, -3), A is given (0, -3) and B is
        // given (0, 3).
        Collision2D forA{r.b, r.a, r.bodyB, &r.b->gameObject(), -r.normal, r.relativeVelocity};
        Collision2D forB{r.a, r.b, r.bodyA, &r.a->gameObject(), r.normal, -r.relativeVelocity};
        notifySide(*r.a, r.bodyA, [&](Component& c) { enter ? c.onCollisionEnter2D(forA) : c.onCollisionExit2D(forA); });
        notifySide(*r.b, r.bodyB, [&](Component& c) { enter ? c.onCollisionEnter2D(forB) : c.onCollisionExit2D(forB); });
        break;
    }
    case ReportKind::TriggerEnter:
    case ReportKind::TriggerStay:
    case ReportKind::TriggerExit:
        // Both sides are told, A's before B's, and each is handed the other collider, whichever of
        // the two is the trigger.
        notifySide(*r.a, r.bodyA, [&](Component& c) { sendTrigger(c, r.kind, *r.b); });
        notifySide(*r.b, r.bodyB, [&](Component& c) { sendTrigger(c, r.kind, *r.a); });
        break;
    }
}

} // namespace gloam::physics_detail
