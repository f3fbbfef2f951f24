/*
 * Plays a burst of child images. OnEnable gathers or clones the pieces, resets them and starts one
 * sequence per piece; OnDisable kills those sequences. Playing reads the same list, so it is false
 * before the first enable and after a disable.
 */
#include "lobby/UiBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

QM_REGISTER_COMPONENT(UiBurst);

void UiBurst::visit(qm::FieldVisitor& v) {
    v.Field("_count", _count);
    v.Field("_radius", _radius);
    v.Field("_duration", _duration);
    v.Field("_popTime", _popTime);
    v.Field("_fadeTime", _fadeTime);
    v.Field("_drop", _drop);
}

void UiBurst::OnEnable() {
    sequences_.clear();
    std::vector<qm::Image*> pieces;
    for (const auto& child : gameObject().children())
        if (qm::Image* image = child->GetComponent<qm::Image>()) pieces.push_back(image);
    // The template holds one piece; the copies are made once and kept for every later play.
    while (!pieces.empty() && pieces.size() < static_cast<size_t>(_count)) {
        // Made a child of this object, so the next enable finds it among the children and the
        // count is already met.
        qm::GameObject& piece = qm::Instantiate(pieces.front()->gameObject(), &gameObject());
        pieces.push_back(piece.GetComponent<qm::Image>());
    }
    // Divides the full circle: 12 pieces stand about 0.52 radians apart, and with no pieces the
    // divisor is 1 rather than 0.
    const float turn = 6.2831853f / static_cast<float>(pieces.empty() ? 1 : pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        qm::Image& image = *pieces[i];
        qm::Transform& t = image.gameObject().transform();
        image.raycastTarget = false;
        // An earlier play may have left the piece transparent and off centre, so alpha, position
        // and scale start afresh.
        image.color.a = 1.f;
        t.SetLocalPosition(qm::Vec3(0.f));
        t.SetLocalScale(qm::Vec3(0.f));
        // Every other piece on an inner ring, so the burst reads as a scatter, not a clock face.
        const float angle = turn * static_cast<float>(i) + 0.3f;
        const float r = _radius * (i % 2 == 0 ? 1.f : 0.6f);
        const qm::Vec3 ring(r * std::cos(angle), r * std::sin(angle), 0.f);
        // With the defaults the fade starts at max(0.3, 0.8 - 0.3) = 0.5 s; a short _duration
        // cannot pull it ahead of the pop's end.
        const float fadeAt = std::max(_popTime, _duration - _fadeTime);
        qm::Color clear = image.color;
        clear.a = 0.f;
        qm::Sequence s = qm::Tweens::NewSequence();
        // OutBack carries the piece slightly past the ring and back before the drop begins at
        // _popTime.
        s.Insert(0.f, qm::Tweens::LocalMove(t, ring, _popTime).SetEase(qm::Ease::OutBack))
            .Insert(0.f, qm::Tweens::Scale(t, 1.f, _popTime).SetEase(qm::Ease::OutBack))
            .Insert(_popTime, qm::Tweens::LocalMove(t, ring - qm::Vec3(0.f, _drop, 0.f), _duration - _popTime)
                                  .SetEase(qm::Ease::InQuad))
            .Insert(fadeAt, qm::Tweens::Value(image, image.color, clear, _duration - fadeAt));
        s.SetUpdate(qm::UpdateMode::Unscaled);
        sequences_.push_back(s);
    }
}

void UiBurst::OnDisable() {
    for (qm::Sequence& s : sequences_) s.Kill();
    sequences_.clear();
}

bool UiBurst::Playing() const {
    for (const qm::Sequence& s : sequences_)
        if (s.IsActive() && !s.IsComplete()) return true;
    return false;
}
