// The functions that the map window's scripts call on the two Leaflet pages (OpenStreetMap
// and MapQuest). Each page defines initialize() and its four style functions; everything
// else is here. The window's scripts set the globals latlng, myMarker, waypoint, point1 and
// point2 by plain assignment.

var map = null;
var markers = [];
var routes = [];
var route = null;
var pois = [];
var myMarker = null;
var currLayer = null;
var mapDialog = null;

// The window is published on the web channel as "mapDialog"; clicks made before the channel
// is open are lost.
new QWebChannel(qt.webChannelTransport, function (channel) {
    mapDialog = channel.objects.mapDialog;
});

function makeMap(layers) {
    map = L.map('map', {
        center: [37.3318, -122.02955],
        zoom: 12,
        layers: layers,
        // A route of a thousand videos is tens of thousands of points: one canvas draws
        // them faster than as many path elements.
        preferCanvas: true
    });
    map.on('click', function (event) {
        if (mapDialog)
            mapDialog.map_click_slot(event.latlng.lat, event.latlng.lng);
    });
}

// All paths of one colour ([[lat, lon], ...] each) as one polyline: one map object per
// colour, however long the route.
function addRoute(paths, color) {
    route = L.polyline(paths, {color: color, opacity: 0.8, weight: 4});
    routes.push(route);
}

function showPolylines() {
    for (var i = 0; i < routes.length; i++)
        routes[i].addTo(map);
    // The position marker stays above the route.
    if (myMarker) {
        map.removeLayer(myMarker);
        myMarker.addTo(map);
    }
}

function clearPolylines() {
    for (var i = 0; i < routes.length; i++)
        map.removeLayer(routes[i]);
}

function deletePolylines() {
    clearPolylines();
    routes = [];
}

function addMarker(location) {
    var icon = L.icon({
        iconUrl: korvaneMap.placemarkIcon,
        iconSize: [32, 32],
        iconAnchor: [16, 16]
    });
    markers.push(L.marker(location, {icon: icon}));
}

function showMarkers() {
    for (var i = 0; i < markers.length; i++)
        markers[i].addTo(map);
}

function clearMarkers() {
    for (var i = 0; i < markers.length; i++)
        map.removeLayer(markers[i]);
}

function deleteMarkers() {
    clearMarkers();
    markers = [];
}

function deletePois() {
    for (var i = 0; i < pois.length; i++)
        map.removeLayer(pois[i]);
    pois = [];
}

function map_panTo() {
    map.panTo(latlng, {animate: true, duration: 0.3});
}

function myMarker_setLatLng() {
    myMarker.setLatLng(latlng);
}
