// Korvana's help pages: Escape closes the help window, also while the page has
// the keyboard focus (the window hears keys only when the page does not use them).
document.addEventListener('keydown', function (event) {
  if (event.key === 'Escape' && !event.defaultPrevented) {
    event.preventDefault();
    window.location.href = 'korvana:close';
  }
});
