/*
 * Runs a scene frame by frame with small components that append their callbacks to one global
 * list, then compares that list with the order expected. The fixture empties the list before a
 * test starts, and Take hands over what was recorded and leaves it empty, so a comparison covers
 * just what happened since the previous Take. Further tests use the same fixture for references to
 * destroyed objects, delayed destruction, fixed steps, searches and rect layout.
 */
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string> calls;
bool recordFixed = false;  // most tests leave fixed steps out of the record

struct Recorder : Component {
    std::string tag;
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void FixedUpdate() override {
        if (recordFixed) calls.push_back(tag + ".FixedUpdate");
    }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { calls.push_back(tag + (f ? ".Focus" : ".Blur")); }
};

// On an active object Awake and OnEnable have already run when the tag is assigned, so they are
// recorded as ".Awake" and ".OnEnable". On an inactive object they wait for activation and then
// carry the tag.
Recorder* AddRecorder(GameObject* go, const std::string& tag) {
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

class LifecycleTest : public testsupport::EngineTest {
protected:
    // The list is global and outlives a test. Clearing it after the base set-up also drops
    // anything recorded during that step.
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        recordFixed = false;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, OrderOverTheFirstFramesAndDestroy) {
    GameObject* go = GameObject::Create("A");
    // Awake/OnEnable run inside AddComponent, before the tag is set.
    recordFixed = true;
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    EXPECT_EQ(Take(), (V{".Awake", ".OnEnable"}));
    Frames(1, 0.02f);  // exactly one fixed step
    // Start comes before the first fixed step, not just before the first Update.
    EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    // Half of a 0.02 s fixed step, so not enough game time has built up for another one.
    Frames(1, 0.01f);  // no fixed step this frame
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
    recordFixed = false;
    Destroy(go);
    EXPECT_EQ(GameObject::Find("A"), go) << "destroy waits for the end of the frame";
    Frames(1, 0.01f);
    // The object marked for destruction still gets its full frame; OnDisable and OnDestroy follow
    // LateUpdate.
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivation) {
    GameObject* parent = GameObject::Create("P");
    // Switched off before the child exists, so the child is inactive in the hierarchy although its
    // own flag is still true.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    AddRecorder(child, "c");
    Take();  // Awake would have run with an empty tag: must not have.
    Frames(2);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (V{"c.Start", "c.Update", "c.LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.OnEnable"})) << "Awake and Start run once";
    // A child inactive itself stays quiet when its parent comes back.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    // The single entry comes from the child's own SetActive(false). The parent's two switches add
    // nothing, because the child was already inactive by then.
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartOrUpdate) {
    GameObject* go = GameObject::Create("G");
    go->SetActive(false);
    auto* r = AddRecorder(go, "g");
    // Disabled while the object is still inactive, which shows that Awake depends on the object
    // alone, while OnEnable, Start and the updates also need the component enabled.
    r->set_enabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"g.Awake"}));
    Frames(1, 0.01f);
    EXPECT_TRUE(Take().empty());
    r->set_enabled(true);
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (V{"g.OnEnable", "g.Start", "g.Update", "g.LateUpdate"}));
}

// Creates one recorder in its first Update. The flag keeps later frames from spawning more, while
// the call itself is still recorded in each frame.
struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        calls.push_back("spawner.Update");
        if (spawned) return;
        spawned = true;
        AddRecorder(GameObject::Create("Spawned"), "s");
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("Sp")->AddComponent<Spawner>();
    Frames(1, 0.01f);
    // Awake and OnEnable run in the middle of the spawner's Update, but the new object gets no
    // Start, Update or LateUpdate in that frame.
    EXPECT_EQ(Take(), (V{"spawner.Update", ".Awake", ".OnEnable"}));
    Frames(1, 0.01f);
    // The pending Start runs ahead of the whole Update pass, so it precedes even the older
    // spawner's Update.
    EXPECT_EQ(Take(), (V{"s.Start", "spawner.Update", "s.Update", "s.LateUpdate"}));
}

// Destroys its own object and then still reads a member, which works because Destroy waits for the
// end of the frame. The second target is held in a Ref, so it tests as null once that object is
// gone.
struct SelfDestroyer : Component {
    Ref<GameObject> other;
    void Update() override {
        calls.push_back("destroyer.Update");
        Destroy(gameObject());
        if (other) Destroy(other.get());
    }
};

TEST_F(LifecycleTest, DestroyDuringUpdateIsSafeAndRefsReadNull) {
    GameObject* victim = GameObject::Create("Victim");
    auto* vr = AddRecorder(victim, "v");
    GameObject* child = GameObject::Create("Child", victim->transform());
    AddRecorder(child, "vc");
    auto* d = GameObject::Create("D")->AddComponent<SelfDestroyer>();
    d->other = victim;
    Ref<Recorder> recRef = vr;
    Ref<GameObject> childRef = child;
    Ref<Transform> childTransform = child->transform();
    Ref<SelfDestroyer> dRef = d;
    Take();
    Frames(1, 0.01f);
    // Just the last four entries are compared below, since the recorders' Start and update lines
    // of this frame come before them.
    auto got = Take();
    // Parent first, then its child: OnDisable for all, then OnDestroy.
    EXPECT_EQ(V(got.end() - 4, got.end()), (V{"v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childTransform);
    EXPECT_FALSE(dRef);
    EXPECT_EQ(recRef, nullptr);
    // Victim and D were the two roots; Child went with its parent.
    EXPECT_TRUE(SceneRoots().empty());
    Frames(2);
    // More frames record nothing, so no destroyed component is still being called.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("G");
    auto* a = AddRecorder(go, "a");
    AddRecorder(go, "b");
    Ref<Recorder> aRef = a;
    Frames(1, 0.01f);
    Take();
    Destroy(a);
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (V{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(aRef);
    // GetComponent returns the first match. That was "a" before, so getting "b" shows that the
    // removed one has left the list.
    ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>()->tag, "b");
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (V{"b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("G");
    Ref<GameObject> ref = go;
    Destroy(go, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    // Brings the total to 31 frames, about 0.517 s. Checking at 29 and 31 avoids the 30th frame,
    // which lands on 0.5 s and would depend on float rounding.
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FixedUpdateRunsFiftyTimesPerSecondOfGameTime) {
    struct Counter : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = GameObject::Create("F")->AddComponent<Counter>();
    Frames(60);  // one second at 60 fps
    EXPECT_EQ(c->n, 50);
    Time::timeScale = 0.5f;
    // Sixty frames at half speed are 0.5 s of game time, or 25 steps of 0.02 s: 50 + 25 = 75.
    Frames(60);
    EXPECT_EQ(c->n, 75);
    Time::timeScale = 1;
    Frames(1, 1.0f);  // a long frame is clamped like the engine clamps it
    // Sixteen steps cover 0.32 s, so the one-second frame does not yield fifty.
    EXPECT_EQ(c->n, 75 + 16);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the recorder, so the exception is thrown before R's turn in the same Update
    // pass.
    GameObject::Create("T")->AddComponent<Thrower>();
    AddRecorder(GameObject::Create("R"), "r");
    Frames(1, 0.01f);
    EXPECT_TRUE(Logged("Update of T"));
    EXPECT_TRUE(Logged("boom"));
    auto got = Take();
    EXPECT_NE(std::find(got.begin(), got.end(), "r.Update"), got.end());
}

TEST_F(LifecycleTest, FocusReachesActiveComponentsOnly) {
    AddRecorder(GameObject::Create("On"), "on");
    GameObject* off = GameObject::Create("Off");
    AddRecorder(off, "off");
    off->SetActive(false);
    // Drops the set-up callbacks, including the OnDisable from switching "Off" off.
    Take();
    Engine::SetFocus(false);
    EXPECT_EQ(Take(), (V{"on.Blur"}));
}

TEST_F(LifecycleTest, FindByPathAndFindObjectOfType) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    AddRecorder(b, "b");
    EXPECT_EQ(GameObject::Find("Root/A/B"), b);
    EXPECT_EQ(GameObject::Find("/Root/A"), a);
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("Root/X"), nullptr);
    // A transform search starts below the transform, so the path leaves out "Root".
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    EXPECT_EQ(FindObjectOfType<Recorder>()->tag, "b");
    // Switching off the middle node hides B as well, although B's own flag stays true.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Root/A/B"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform()) << "transform search includes inactive";
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, RectLayoutFollowsAnchorsAndPivot) {
    GameObject* canvas = GameObject::Create("Canvas");
    // Measured from the centre pivot, the canvas reaches 540 to the right and 960 up.
    canvas->transform()->sizeDelta = {1080, 1920};
    GameObject* child = GameObject::Create("C", canvas->transform());
    Transform* t = child->transform();
    t->anchorMin = t->anchorMax = {1, 1};  // top-right corner
    t->pivot = {1, 1};
    t->sizeDelta = {100, 50};
    t->anchoredPosition = {-10, -20};
    // Anchor and pivot are both top-right, so the child's size does not enter: the corner (540,
    // 960) plus the offset (-10, -20).
    EXPECT_EQ(t->localPosition(), (Vector3{540 - 10, 960 - 20, 0}));
    t->anchorMin = {0, 0};
    t->anchorMax = {1, 1};  // stretch
    t->sizeDelta = {-100, -100};
    // With stretched anchors sizeDelta is added to the parent's size: 1080 - 100 = 980 and 1920 -
    // 100 = 1820.
    EXPECT_EQ(t->rectSize(), (Vector2{980, 1820}));
    canvas->transform()->localScale = {0.5f, 0.5f, 1};
    canvas->transform()->setLocalPosition({270, 480, 0});
    t->anchoredPosition = {0, 0};
    t->pivot = {0.5f, 0.5f};
    // A centred child without an offset sits on the canvas's own position, whatever the scale.
    EXPECT_EQ(t->position(), (Vector3{270, 480, 0}));
    t->setPosition({280, 480, 0});
    // Ten world units under a parent scaled by 0.5 are 20 local units.
    EXPECT_FLOAT_EQ(t->anchoredPosition.x, 20);
    // Reparenting keeps the world position.
    GameObject* other = GameObject::Create("O");
    t->SetParent(other->transform());
    EXPECT_FLOAT_EQ(t->position().x, 280);
    EXPECT_FLOAT_EQ(t->lossyScale().x, 0.5f);
}

}  // namespace
