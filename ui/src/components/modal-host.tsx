import { useEffect, type ComponentType, type ReactNode } from "react";
import { CreateProjectModal } from "@/components/projects/create-project-modal";
import { ManageProjectsModal } from "@/components/projects/manage-projects-modal";
import { CONFIRM_ACTION, CREATE_PROJECT, MANAGE_PROJECTS, ModalStore, SETTINGS } from "@/stores/modal-store";

const Nothing = () => null;

export const modalRegistry: Record<string, ComponentType<Record<string, unknown>>> = {
  [CREATE_PROJECT]: CreateProjectModal,
  [MANAGE_PROJECTS]: ManageProjectsModal,
  [CONFIRM_ACTION]: Nothing,
  [SETTINGS]: Nothing,
};

export function ModalHost({ children }: { children: ReactNode }) {
  const modals = ModalStore((s) => s.modals);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape" && ModalStore.getState().modals.length > 0) {
        ModalStore.getState().closeAll();
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => {
      window.removeEventListener("keydown", onKeyDown);
      ModalStore.getState().closeAll();
    };
  }, []);

  return (
    <>
      {children}
      {modals.map(({ name, id, props }) => {
        const Component = modalRegistry[name];
        if (!Component) {
          console.warn(`Modal component for "${name}" not found`);
          return null;
        }
        return <Component key={id} {...props} />;
      })}
    </>
  );
}
