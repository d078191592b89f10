import {
  ModalStore,
  confirmActionModal,
  createProjectModal,
  manageProjectsModal,
  settingsModal,
} from "@/stores/modal-store";

export function useModal() {
  const open = ModalStore((s) => s.open);
  const close = ModalStore((s) => s.close);
  const closeAll = ModalStore((s) => s.closeAll);
  const isOpen = ModalStore((s) => s.isOpen);
  return {
    open,
    close,
    closeAll,
    isOpen,
    openCreateProjectModal: () => open(createProjectModal()),
    openManageProjectsModal: () => open(manageProjectsModal()),
    openSettingsModal: () => open(settingsModal()),
    openConfirmActionModal: (props: Record<string, unknown>) => open(confirmActionModal(props)),
  };
}
