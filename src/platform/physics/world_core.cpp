// Membership of bodies and colliders, fixtures fitted to the colliders' world shapes, layers.
#include "platform/physics/world_core.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gloam::physics_detail {
namespace {

// Box2D needs some area to compute a mass; a collider of size 0 is this small instead.
constexpr float kMinHalfSize = 0.0005f;
// Shape changes below this (world units, radians) are float noise from re-deriving transforms.
constexpr float kFitTolerance = 1e-4f;

b2BodyType toB2(BodyType type)
{
    switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators; such a body counts as static.
    return b2_staticBody;
}

// Turns v counter-clockwise by angle in radians: (1, 0) by a quarter turn gives (0, 1). fitShape
// passes a negated angle to go from world axes to a body's axes.
Vec2 rotate(Vec2 v, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The turn and scale of a transform without its position, so two results stay equal when the
// object only moved. refit compares them exactly, without a tolerance.
std::array<float, 7> basisOf(const Transform& t)
{
    const Mat4& m = t.localToWorldMatrix();
    Vec3 scale = t.lossyScale();
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], t.eulerAngles().z, scale.x, scale.y};
}

bool near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= kFitTolerance && std::fabs(a.y - b.y) <= kFitTolerance; }
bool near(float a, float b) { return std::fabs(a - b) <= kFitTolerance; }

// Brings an angle into -pi..pi by dropping whole turns, so 350 degrees becomes -10. Without it,
// two angles a full turn apart would look like a changed shape to fitShape.
float wrapAngle(float a)
{
    a = std::remainder(a, 2 * kPi);
    return a;
}

} // namespace

Pose poseOf(const Transform& t)
{
    return {t.position().xy(), t.rotation().eulerAngles().z * kDeg2Rad};
}

WorldCore::WorldCore() : world_(b2Vec2(0.0f, -9.81f))
{
    // From here on Box2D calls BeginContact, EndContact and ShouldCollide on this object.
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    bodies_.reserve(256);
    colliders_.reserve(512);
    candidates_.reserve(256);
    rayCandidates_.reserve(256);
    writeOrder_.reserve(256);
    moving_.reserve(64);
    overlaps_.reserve(256);
    nextOverlaps_.reserve(256);
    queue_.reserve(512);
}

WorldCore::~WorldCore()
{
    // The b2World frees every body and fixture; components that outlive it only lose them.
    for (ColliderSlot& s : colliders_) {
        s.collider->world_ = nullptr;
        s.collider->fixture_ = nullptr;
        s.collider->ownBody_ = nullptr;
        s.collider->attached_ = nullptr;
    }
    for (BodySlot& s : bodies_) {
        s.rb->world_ = nullptr;
        s.rb->body_ = nullptr;
    }
    world_.SetContactListener(nullptr);
}

bool WorldCore::inSync(const Rigidbody2D& rb) const
{
    // The world test comes first because slot_ is an index into this world's bodies_ only while
    // the body is a member.
    return rb.world_ == this && bodies_[rb.slot_].version == rb.transform().worldVersion();
}

// Bodies --------------------------------------------------------------------------------------

void WorldCore::addBody(Rigidbody2D& rb)
{
    raysStale();
    if (rb.world_)
        return;
    const Transform& t = rb.transform();
    Pose pose = poseOf(t);
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = toB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.fixedRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_.CreateBody(&def);
    // Set before the collider loop below, since nearestBody accepts only bodies whose world_ is
    // this one.
    rb.world_ = this;
    rb.slot_ = static_cast<std::uint32_t>(bodies_.size());
    // A new body starts its step history where it stands, so the first step has no earlier place
    // to sweep it from.
    rb.stepPosition_ = pose.position;
    rb.stepAngle_ = pose.angle;
    rb.teleport_ = false;
    bodies_.push_back({&rb, &t, t.worldVersion()});

    // Colliders already in the world below this body now move with it.
    GameObject& owner = rb.gameObject();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i].collider;
        if (c.attached_ == &rb)
            continue;
        if (&c.gameObject() != &owner && !c.gameObject().isDescendantOf(owner))
            continue;
        // A collider with another body of this world between it and rb keeps that nearer body.
        if (nearestBody(c) == &rb)
            reattach(c, &rb);
    }
    // Needed even though attach does the same for each collider it adds: a body that gained none
    // has not had its mass applied yet.
    rb.applyMass();
}

void WorldCore::removeBody(Rigidbody2D& rb, bool notify)
{
    raysStale();
    if (rb.world_ != this)
        return;
    wakeContacts(rb.body_, nullptr); // what rested on it falls
    // The list is gathered before anything is detached, because detach clears attached_, and it is
    // used again at the end to find each collider a new body.
    moving_.clear();
    for (ColliderSlot& s : colliders_)
        if (s.collider->attached_ == &rb)
            moving_.push_back(s.collider);
    for (Collider2D* c : moving_)
        detach(*c, notify);

    // Read before the body is destroyed. A kinematic body is left out: velocity_ already holds its
    // own velocity, while the Box2D body may carry the one made up for a sweep.
    if (rb.bodyType_ == BodyType::Dynamic) {
        // Kept for when it is enabled again.
        rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->GetAngularVelocity();
    }
    world_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    // With world_ cleared, nearestBody passes over rb and searches on upwards when the colliders
    // are attached again below.
    rb.world_ = nullptr;
    std::uint32_t slot = rb.slot_;
    // The last slot fills the gap, so removal shifts nothing else: with three bodies, removing
    // slot 0 moves slot 2 there and leaves slot 1 alone. The moved body must learn its new index;
    // when rb is itself last, both lines change nothing.
    bodies_[slot] = bodies_.back();
    bodies_[slot].rb->slot_ = slot;
    bodies_.pop_back();

    // Its colliders stay in the world: static, or with a body further up.
    for (Collider2D* c : moving_)
        attach(*c, nearestBody(*c));
}

void WorldCore::bodyTypeChanged(Rigidbody2D& rb)
{
    raysStale();
    b2Body* body = rb.body_;
    // Has to precede SetType, which destroys the contacts this call walks through.
    wakeContacts(body, nullptr);
    // Box2D ends the body's contacts here; their exits wait for the next report point.
    body->SetType(toB2(rb.bodyType_));
    // The body type decides which trigger pairs count, so the overlaps of every collider on the
    // body must be worked out again.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        changed(*colliderOf(f));
    touched(body);
    if (rb.bodyType_ == BodyType::Kinematic) {
        // A body that becomes kinematic keeps moving as it did.
        rb.velocity_ = fromB2(body->GetLinearVelocity());
        rb.angularVelocity_ = body->GetAngularVelocity();
        // The next sweep starts from where the body stands now, not from a place remembered from
        // an earlier kinematic spell.
        rb.stepPosition_ = fromB2(body->GetPosition());
        rb.stepAngle_ = body->GetAngle();
    }
    rb.applyMass();
}

// Colliders -----------------------------------------------------------------------------------

Rigidbody2D* WorldCore::nearestBody(const Collider2D& c) const
{
    // The search starts at the collider's own object and climbs to the root. Bodies that are not
    // in this world are skipped, so a collider below a disabled body goes to the next one up, or
    // to none.
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        Rigidbody2D* rb = o->getComponent<Rigidbody2D>();
        if (rb && rb->world_ == this)
            return rb;
    }
    return nullptr;
}

void WorldCore::addCollider(Collider2D& c)
{
    raysStale();
    if (c.world_)
        return;
    c.world_ = this;
    // Ids only rise, which gives the order of entry used for trigger pairs. Reattaching keeps the
    // id; leaving the world and coming back gives a new, higher one.
    c.id_ = ++nextId_;
    c.slot_ = static_cast<std::uint32_t>(colliders_.size());
    // The slot must exist before attach runs, as attach writes the version and the dirty flag into
    // it.
    colliders_.push_back({&c, &c.transform(), c.transform().worldVersion()});
    attach(c, nearestBody(c));
}

void WorldCore::removeCollider(Collider2D& c, bool notify)
{
    raysStale();
    if (c.world_ != this)
        return;
    detach(c, notify);
    c.world_ = nullptr;
    std::uint32_t slot = c.slot_;
    // Same gap filling as in removeBody: the last collider takes the freed slot and gets its
    // index.
    colliders_[slot] = colliders_.back();
    colliders_[slot].collider->slot_ = slot;
    colliders_.pop_back();
}

void WorldCore::attach(Collider2D& c, Rigidbody2D* rb)
{
    raysStale();
    c.attached_ = rb;
    c.layer_ = c.gameObject().layer();
    b2Body* body;
    if (rb) {
        body = rb->body_;
    } else {
        // Without a Rigidbody2D the collider gets a static body of its own, placed at the centre
        // and angle of the shape. The shape's offset in that body is therefore zero.
        WorldShape ws = c.worldShape();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(ws.center);
        def.angle = ws.angle;
        body = world_.CreateBody(&def);
        c.ownBody_ = body;
    }
    // No fixture exists yet, so this only stores the fit that the shape below is built from.
    fitShape(c, true);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    // The radius doubles as the shape's kind: fitShape stores at least kMinHalfSize for a circle
    // and exactly 0 for a box.
    if (c.fitRadius_ > 0) {
        circle.m_p = toB2(c.fitCenter_);
        circle.m_radius = c.fitRadius_;
        def.shape = &circle;
    } else {
        box.SetAsBox(c.fitHalf_.x, c.fitHalf_.y, toB2(c.fitCenter_), c.fitAngle_);
        def.shape = &box;
    }
    def.isSensor = c.isTrigger_;
    def.density = c.isTrigger_ ? 0.0f : 1.0f; // triggers do not move the centre of mass
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    colliders_[c.slot_].version = c.transform().worldVersion();
    changed(c);
    // Creating a fixture with density makes Box2D recompute the body's mass from its shapes, so
    // the mass set on the Rigidbody2D has to be applied again.
    if (rb)
        rb->applyMass();
    touched(body);
}

void WorldCore::detach(Collider2D& c, bool notify)
{
    raysStale();
    if (!c.fixture_)
        return;
    // Overlaps and contacts are dealt with while the fixture still exists; destroying it takes its
    // contacts along, and then nobody could be found to wake.
    retireOverlaps(c, notify);
    wakeContacts(c.fixture_->GetBody(), c.fixture_);
    // Box2D ends the fixture's touching contacts as it destroys it.
    suppressContacts_ = !notify;
    // EndContact is called from inside DestroyFixture, so the flag is raised for exactly this
    // call.
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    suppressContacts_ = false;
    c.fixture_ = nullptr;
    if (c.ownBody_) {
        world_.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    // Comes after the destruction, because an exit queued there cancels against an enter that is
    // still waiting; dropping the enters first would leave that exit without its partner.
    if (notify)
        dropWaiting(c);
    else
        forgetCollider(c);
    Rigidbody2D* rb = c.attached_;
    c.attached_ = nullptr;
    if (rb)
        rb->applyMass();
}

// The collider keeps its slot and id, so its place in the order of entry survives the change of
// body.
void WorldCore::reattach(Collider2D& c, Rigidbody2D* rb)
{
    detach(c, true);
    attach(c, rb);
}

bool WorldCore::fitShape(Collider2D& c, bool force)
{
    raysStale();
    c.fitBasis_ = basisOf(c.transform());
    WorldShape ws = c.worldShape();
    Vec2 center;
    float angle = 0;
    if (c.attached_) {
        // The shape's place in its body's frame, from the body object's transform.
        Pose frame = poseOf(c.attached_->transform());
        // For a body at (2, 0) turned by 90 degrees and a shape centred at (2, 3), the offset (0,
        // 3) turned back by 90 degrees gives (3, 0) in the body's frame.
        center = rotate(ws.center - frame.position, -frame.angle);
        angle = wrapAngle(ws.angle - frame.angle);
    }
    Vec2 half = {std::max(ws.halfSize.x, kMinHalfSize), std::max(ws.halfSize.y, kMinHalfSize)};
    float radius = ws.circle ? std::max(ws.radius, kMinHalfSize) : 0.0f;
    // Compared with the last fit that was stored, not the last one seen, so small drifts add up:
    // three moves of 0.00004 make 0.00012, which exceeds the tolerance and refits.
    if (!force && near(center, c.fitCenter_) && near(angle, c.fitAngle_) && near(half, c.fitHalf_) &&
        near(radius, c.fitRadius_))
        return false;
    c.fitCenter_ = center;
    c.fitAngle_ = angle;
    c.fitHalf_ = half;
    c.fitRadius_ = radius;
    if (!c.fixture_)
        return true;
    changed(c);
    // Shapes are changed in place: a new fixture would end and restart its contacts.
    b2Shape* shape = c.fixture_->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p = toB2(center);
        circle->m_radius = radius;
    } else {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(half.x, half.y, toB2(center), angle);
    }
    b2Body* body = c.fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle()); // refreshes the broad-phase boxes
    if (c.attached_)
        c.attached_->applyMass();
    return true;
}

void WorldCore::refit(Collider2D& c, bool reshaped)
{
    raysStale();
    if (!c.fixture_)
        return;
    // A collider on the same object as its body cannot have a nearer one, which saves the climb
    // through the hierarchy.
    Rigidbody2D* want = c.attached_ && &c.attached_->gameObject() == &c.gameObject() ? c.attached_ : nearestBody(c);
    if (want != c.attached_) {
        // Moved to another place in the hierarchy.
        reattach(c, want);
        return;
    }
    // Only valid on the body's own object: a collider on a descendant can shift against its body
    // without turning or scaling. A changed size or offset does not show in the basis, hence the
    // reshaped flag.
    if (!reshaped && c.attached_ && &c.attached_->gameObject() == &c.gameObject() &&
        basisOf(c.transform()) == c.fitBasis_)
        return; // moved, not turned or scaled: the shape stands in its body's frame as before
    // For a collider without a Rigidbody2D a plain move changes only ownBody_, and fitShape then
    // returns false; this flag still gets the neighbours woken.
    bool moved = false;
    if (!c.attached_) {
        WorldShape ws = c.worldShape();
        b2Body* body = c.ownBody_;
        if (body->GetPosition() != toB2(ws.center) || body->GetAngle() != ws.angle) {
            body->SetTransform(toB2(ws.center), ws.angle);
            moved = true;
        }
    }
    if (fitShape(c, false) || moved)
        touched(c.fixture_->GetBody());
}

void WorldCore::triggerChanged(Collider2D& c)
{
    raysStale();
    if (!c.fixture_)
        return;
    wakeContacts(c.fixture_->GetBody(), c.fixture_);
    changed(c);
    c.fixture_->SetSensor(c.isTrigger_);
    // SetDensity alone leaves the body's mass data as it was; the applyMass call below follows it
    // up.
    c.fixture_->SetDensity(c.isTrigger_ ? 0.0f : 1.0f);
    c.fixture_->Refilter();
    if (c.attached_)
        c.attached_->applyMass();
    touched(c.fixture_->GetBody());
}

void WorldCore::materialChanged(Collider2D& c)
{
    // Shape, filter and overlaps stay the same, so nothing is marked dirty and cached rays remain
    // good.
    if (!c.fixture_)
        return;
    c.fixture_->SetFriction(c.friction_);
    c.fixture_->SetRestitution(c.bounciness_);
}

// Layers --------------------------------------------------------------------------------------

void WorldCore::ignoreLayerCollision(int a, int b, bool ignore)
{
    // Layers index ignore_ and serve as shift counts, and both allow only 0..31.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("ignoreLayerCollision: layers must lie in 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    std::uint32_t before = ignore_[ua];
    if (ignore) {
        // Both directions are kept, so ignored gives the same answer either way round. For layers
        // 3 and 5, entry 3 gains bit 5 and entry 5 gains bit 3.
        ignore_[ua] |= 1u << b;
        ignore_[ub] |= 1u << a;
    } else {
        ignore_[ua] &= ~(1u << b);
        ignore_[ub] &= ~(1u << a);
    }
    // One side is enough to compare because the two always change together. An unchanged switch
    // returns before waking every body.
    if (ignore_[ua] == before)
        return;
    // Existing contacts between the two layers are dropped (or found) in the next step, also
    // those of sleeping bodies, which must wake to notice.
    for (ColliderSlot& s : colliders_)
        if (s.collider->fixture_)
            s.collider->fixture_->Refilter();
    allChanged_ = true;
    wakeAll();
}

// Sleep ---------------------------------------------------------------------------------------

void WorldCore::touched(b2Body* body)
{
    if (body->GetType() != b2_staticBody) {
        // Awake, it finds what it now touches and wakes that in the step itself.
        body->SetAwake(true);
        return;
    }
    // The contact list still describes the place the body had at the last step, so this wakes what
    // it is leaving; the loop below finds what it has arrived at.
    wakeContacts(body, nullptr);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // Boxes and circles have a single child shape, hence index 0. The search goes by bounding
        // box, so a body that is merely close may be woken too.
        collectCandidates(f->GetAABB(0));
        for (b2Fixture* g : candidates_)
            wake(g->GetBody());
    }
}

void WorldCore::wakeContacts(b2Body* body, const b2Fixture* f)
{
    // Box2D keeps a contact as soon as two bounding boxes meet, so this can also wake neighbours
    // that do not quite touch.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        const b2Contact* contact = e->contact;
        if (!f || contact->GetFixtureA() == f || contact->GetFixtureB() == f)
            wake(e->other);
    }
}

void WorldCore::wakeAll()
{
    for (BodySlot& s : bodies_)
        wake(s.rb->body_);
}

} // namespace gloam::physics_detail
