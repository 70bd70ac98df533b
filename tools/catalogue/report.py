"""The catalogue report: one line per count, drop or unresolved item, in build order."""


class Report:
    def __init__(self):
        self.lines = []

    def __call__(self, line: str) -> None:
        self.lines.append(line)

    def section(self, title: str) -> None:
        self.lines.append("")
        self.lines.append(f"== {title}")

    def text(self) -> str:
        return "\n".join(self.lines).lstrip("\n") + "\n"
