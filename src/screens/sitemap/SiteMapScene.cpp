/*
 * Turns the live state, the safety settings and an optional recorded mission into one comparable
 * value for the map to draw. The backdrop and the drone come from the live state either way; the
 * paths, the marks and the visitor depend on whether a record is given. With labels off, each
 * label stays empty, so a changed name or altitude alone does not make two scenes differ.
 */
#include "screens/sitemap/SiteMapScene.h"

#include "model/TextBounds.h"
#include "model/WholeNumber.h"

using namespace Qt::Literals::StringLiterals;

namespace {

SiteMapBackdrop backdropOf(const LiveState &state, const SafetySettings &settings, bool showLabels)
{
    const Site &site = state.site;
    SiteMapBackdrop result;
    result.siteSize = site.size;
    result.planImage = site.planImage;
    result.boundary = Geometry::bounds(site.boundary);
    result.buffer = settings.boundaryBuffer;
    result.pad = site.pad;
    result.showLabels = showLabels;
    if (showLabels)
        result.bufferLabel = bufferLabel(settings.boundaryBuffer);
    // Empty without a visitor, so the loop also tests has_value(): a camera with an empty id would
    // otherwise match and count as seeing someone.
    const QString seeing = state.visitor ? state.visitor->cameraId : QString();
    result.cameras.reserve(site.cameras.size());
    for (const CameraInfo &camera : site.cameras) {
        result.cameras.append(SiteMapCamera{
            showLabels ? camera.name.toUpper() : QString(),
            camera.pos,
            camera.heading,
            camera.online,
            state.visitor.has_value() && camera.id == seeing,
        });
    }
    return result;
}

SiteMapDrone droneOf(const LiveState &state, bool showLabels)
{
    const bool flying = airborne(state.phase);
    return SiteMapDrone{
        state.drone.pos,
        state.drone.heading,
        flying,
        flying && showLabels ? roundedText(state.drone.altitude, Plausible::height) + u" M"_s
                             : QString(),
    };
}

} // namespace

SiteMapScene SiteMapScene::make(const LiveState &state, const SafetySettings &settings,
                                const std::optional<MissionRecord> &replay, bool showLabels)
{
    SiteMapScene scene;
    scene.backdrop = backdropOf(state, settings, showLabels);
    scene.drone = droneOf(state, showLabels);
    if (replay) {
        scene.tracks.replaying = true;
        scene.tracks.visitorPath = replay->visitorPath;
        scene.tracks.dronePath = replay->dronePath;
        // first() and last() need at least one point, so an empty path gets no marks; a path of
        // one point puts both marks on the same spot.
        if (!replay->visitorPath.isEmpty()) {
            scene.tracks.replayMarks = SiteMapReplayMarks{
                replay->visitorPath.first(),
                replay->visitorPath.last(),
                showLabels ? u"ARRIVED"_s : QString(),
                showLabels ? lastPointLabel(replay->outcome) : QString(),
            };
        }
        // Leaving here keeps the live visitor and trails out of the replay, while the drone stays
        // where the live state has it.
        return scene;
    }
    scene.tracks.dronePath = state.drone.trail;
    if (state.visitor) {
        scene.tracks.visitorPath = state.visitor->trail;
        // The follow radius reads scene.drone.flying, so the drone has to be filled in before the
        // visitor.
        scene.visitor = SiteMapVisitor{
            state.visitor->pos,
            showLabels ? TextBounds::name(state.visitor->label).toUpper() : QString(),
            scene.drone.flying ? std::optional(settings.followDistance) : std::nullopt,
        };
    }
    return scene;
}

QString bufferLabel(double bufferMetres)
{
    return truncatedText(bufferMetres) + u" M BUFFER"_s;
}

QString lastPointLabel(Outcome outcome)
{
    return outcome == Outcome::visitorLeft ? u"LEFT"_s : u"LAST SEEN"_s;
}
