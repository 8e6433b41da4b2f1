#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Inclusive pixel boxes: touching edges count as overlapping.
bool boxes_overlap(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void World::adopt(std::unique_ptr<Instance> inst, double x, double y, double depth) {
    inst->world_ = this;
    inst->id_ = next_id_++;
    inst->x = x;
    inst->y = y;
    inst->depth = depth;
    instances_.push_back(std::move(inst));
}

std::vector<Instance*> World::live() const {
    std::vector<Instance*> out;
    out.reserve(instances_.size());
    for (const auto& p : instances_) {
        if (p->alive_) out.push_back(p.get());
    }
    return out;
}

Instance* World::find(std::uint64_t id) const {
    // Ids grow with creation order, so the list is sorted by id.
    auto it = std::lower_bound(instances_.begin(), instances_.end(), id,
                               [](const auto& p, std::uint64_t v) { return p->id_ < v; });
    if (it == instances_.end() || (*it)->id_ != id || !(*it)->alive_) return nullptr;
    return it->get();
}

Instance* World::first(std::string_view kind) const {
    for (const auto& p : instances_) {
        if (p->alive_ && p->kind_ == kind) return p.get();
    }
    return nullptr;
}

int World::count(std::string_view kind) const {
    int n = 0;
    for (const auto& p : instances_) n += (p->alive_ && p->kind_ == kind) ? 1 : 0;
    return n;
}

void World::destroy_all(std::string_view kind) {
    for (const auto& p : instances_) {
        if (p->kind_ == kind) p->destroy();
    }
}

void World::frame(const std::vector<InputEvent>& input) {
    // A host that logs the boxes takes them after every frame; one that does not (the window,
    // the page) must not gather one a box for as long as it runs.
    messages_.clear();
    ++frame_;
    run_alarms();
    run_input(input);
    for (Instance* i : live()) {
        if (i->alive_) i->on_step();
    }
    run_motion();
    run_collisions();
    run_draw();
    free_dead();
}

void World::run_alarms() {
    for (Instance* i : live()) {
        for (int n = 0; n < kAlarmCount; ++n) {
            if (!i->alive_) break;
            if (i->alarm_due_[n] == frame_) {
                i->alarm_due_[n] = 0;  // cleared first, so the handler can re-arm it
                i->on_alarm(n);
            }
        }
    }
}

void World::run_input(const std::vector<InputEvent>& input) {
    for (const InputEvent& ev : input) {
        auto snapshot = live();
        if (ev.kind == InputEvent::Kind::Key) {
            for (Instance* i : snapshot) {
                if (i->alive_) i->on_key(ev.key);
            }
            continue;
        }
        if (Instance* modal = modal_ ? find(modal_) : nullptr) {
            modal->on_release(ev.x, ev.y);
            continue;
        }
        for (Instance* i : snapshot) {
            if (i->alive_) i->on_release(ev.x, ev.y);
        }
        for (Instance* i : snapshot) {
            if (i->alive_ && picture_holds(*i, ev.x, ev.y)) i->on_release_self(ev.x, ev.y);
        }
    }
}

void World::run_motion() {
    for (Instance* i : live()) {
        i->vspeed += i->gravity;
        i->x += i->hspeed;
        i->y += i->vspeed;
        if (i->image_speed != 0) i->image_index += i->image_speed;
    }
}

// Broad phase by kind: only instances of a kind some live instance has a handler for are
// gathered, each with its box worked out once, and each instance that wants collisions is
// tested against its target kinds alone. The pairs come out exactly as testing everyone
// against everyone would give them: by the first side in creation order, then the second.
void World::run_collisions() {
    struct Placed {
        Instance* inst;
        Box box;
    };
    struct Group {
        std::string_view kind;
        std::vector<Placed> members;  // creation order
    };
    auto snapshot = live();
    std::vector<Group> groups;
    std::vector<Placed> seekers;
    for (Instance* a : snapshot) {
        auto kinds = a->collision_kinds();
        if (kinds.empty()) continue;
        const SpriteInfo* s = sprites().find(a->sprite);
        if (!s) continue;  // no picture, no box: it meets nothing
        seekers.push_back({a, placed_box(*s, a->x, a->y)});
        for (std::string_view k : kinds) {
            if (std::none_of(groups.begin(), groups.end(), [&](const Group& g) { return g.kind == k; }))
                groups.push_back({k, {}});
        }
    }
    if (seekers.empty()) return;
    for (Instance* b : snapshot) {
        auto g =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.kind == b->kind_; });
        if (g == groups.end()) continue;
        if (const SpriteInfo* s = sprites().find(b->sprite))
            g->members.push_back({b, placed_box(*s, b->x, b->y)});
    }

    std::vector<std::pair<Instance*, Instance*>> pairs;
    std::vector<Placed> candidates;
    for (const Placed& a : seekers) {
        candidates.clear();
        auto kinds = a.inst->collision_kinds();
        for (const Group& g : groups) {
            if (std::find(kinds.begin(), kinds.end(), g.kind) == kinds.end()) continue;
            for (const Placed& b : g.members) {
                if (b.inst != a.inst && boxes_overlap(a.box, b.box)) candidates.push_back(b);
            }
        }
        // Several target kinds: back into creation order (ids grow with it).
        if (kinds.size() > 1) {
            std::sort(candidates.begin(), candidates.end(),
                      [](const Placed& l, const Placed& r) { return l.inst->id_ < r.inst->id_; });
        }
        for (const Placed& b : candidates) pairs.emplace_back(a.inst, b.inst);
    }
    for (auto [a, b] : pairs) {
        if (a->alive_ && b->alive_) a->on_collision(*b);
    }
}

void World::run_draw() {
    display_.clear();
    auto order = live();
    // Larger depth first, so a smaller depth ends up in front; ties keep creation order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    Canvas canvas(display_);
    for (Instance* i : order) {
        if (i->alive_) i->on_draw(canvas);
    }
}

void World::free_dead() {
    std::erase_if(instances_, [](const auto& p) { return !p->alive_; });
}

bool World::picture_holds(const Instance& inst, double x, double y) const {
    const SpriteInfo* s = sprites().find(inst.sprite);
    if (!s) return false;
    double left = inst.x - s->origin_x, top = inst.y - s->origin_y;
    return x >= left && x < left + s->width && y >= top && y < top + s->height;
}

}  // namespace engine
